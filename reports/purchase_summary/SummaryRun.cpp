#include "SummaryRun.h"

#include <QDate>

SummaryRun::SummaryRun(double empresa, const QDate &de, const QDate &ate)
    : m_relatorio(m_queries.Q_Relatorio),
      m_subRelatorio(m_queries.Q_Sub_Relatorio),
      m_summary(m_relatorio, m_subRelatorio, [this](const SummaryParameters &p) {
          m_queries.abrirSubRelatorio(p.codigoEmpresa, p.dataInicial, p.dataFinal);
      })
{
    m_queries.abrirRelatorio(empresa, de, ate);
    m_summary.setParameters(SummaryParameters::of(empresa, de, ate));
}

PrintedSummary SummaryRun::printed()
{
    return PrintedSummary::read(
        report().layout(), m_relatorio, m_subRelatorio, [this] { m_summary.ppSummaryBand1BeforePrint(); },
        m_summary.parameters().periodo());
}
