/*
 * Ties a layout to the pipelines, handlers and captions it names and holds the document of the
 * last generation. generate() fills a new document in a local and swaps it in at the end, while
 * startGeneration() puts an empty one in place first.
 */
#include "Report.h"

#include <stdexcept>

namespace report {

Report::Report(ReportLayout layout) : m_layout(std::move(layout))
{}

void Report::setPipeline(const QString &name, DataPipeline *pipeline)
{
    m_pipelines.insert(name, pipeline);
}

void Report::setEventHandler(const QString &eventName, Event handler)
{
    m_events[eventName] = std::move(handler);
}

void Report::setCaption(const QString &itemName, const QString &text)
{
    m_captions.insert(itemName, text);
}

// A null string means no caption was set, which the drawing of a label tells apart from a caption
// set to empty.
QString Report::caption(const QString &itemName) const
{
    return m_captions.value(itemName);
}

void Report::fire(const QString &eventName) const
{
    if (eventName.isEmpty())
        return;
    const auto it = m_events.constFind(eventName);
    // An empty function bound to the name counts as no handler.
    if (it == m_events.constEnd() || !*it)
        throw std::logic_error(QStringLiteral("evento %1 sem tratador").arg(eventName).toStdString());
    (*it)();
}

const Document &Report::generate()
{
    // Until the swap, a handler that asks for document() gets the previous one.
    auto doc = std::make_unique<Document>(*this);
    doc->layOutAll();
    m_document = std::move(doc);
    return *m_document;
}

Document &Report::startGeneration()
{
    m_document.reset();
    m_document = std::make_unique<Document>(*this);
    return *m_document;
}

const Document &Report::document() const
{
    if (!m_document)
        throw std::logic_error("o relatório ainda não foi gerado");
    return *m_document;
}

Document &Report::document()
{
    if (!m_document)
        throw std::logic_error("o relatório ainda não foi gerado");
    return *m_document;
}

QString Report::pageNofM(int page, int count)
{
    return QStringLiteral("Página %1 de %2").arg(page).arg(count);
}

} // namespace report
