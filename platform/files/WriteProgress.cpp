/*
 * Keeps one shared sink that step() calls when set; Scopes swap it in and out, so nested ones must
 * end in reverse order.
 */
#include "WriteProgress.h"

#include <utility>

namespace files {

namespace {

WriteProgress::Sink &current()
{
    static WriteProgress::Sink sink;
    return sink;
}

} // namespace

WriteProgress::Scope::Scope(Sink sink) : m_previous(std::exchange(current(), std::move(sink)))
{}

WriteProgress::Scope::~Scope()
{
    current() = std::move(m_previous);
}

void WriteProgress::step(Unit unit, int done, int total)
{
    if (const Sink &sink = current())
        sink(unit, done, total);
}

} // namespace files
