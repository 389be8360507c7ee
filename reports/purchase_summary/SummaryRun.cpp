/*
 * Chains the row pipeline, the summary by sex and the printed summary to one query, then opens it
 * for the company and period before binding the parameters that printed() takes its period text
 * from.
 */
#include "SummaryRun.h"

#include <QDate>

SummaryRun::SummaryRun(double empresa, const QDate &de, const QDate &ate)
    : m_relatorio(m_queries.Q_Relatorio),
      m_sexos(m_relatorio),
      m_summary(m_sexos, m_sexos.summary(), [this](const SummaryParameters &) { m_sexos.publish(); })
{
    m_queries.abrirRelatorio(empresa, de, ate);
    m_summary.setParameters(SummaryParameters::of(empresa, de, ate));
}

PrintedSummary SummaryRun::printed()
{
    return PrintedSummary::read(
        report().layout(), m_sexos, m_sexos.summary(), [this] { m_summary.ppSummaryBand1BeforePrint(); },
        m_summary.parameters().periodo());
}
