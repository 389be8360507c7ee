#pragma once

#include "platform/files/FilesExport.h"
#include <functional>

namespace files {

// How far a long export has got: pages laid out or written, rows written. Whoever drives
// the export installs one sink for its duration; writers report each step. A sink that
// throws stops the export there, and the output file it was writing is discarded
// (OutputFile), so the target stays as it was.
class COMPRAS_FILES_EXPORT WriteProgress {
public:
    enum class Unit { PageLaidOut, PageWritten, RowWritten };
    // total is 0 while it is not known yet.
    using Sink = std::function<void(Unit unit, int done, int total)>;

    // Installs a sink until destroyed; the previous one comes back afterwards.
    class Scope {
    public:
        explicit Scope(Sink sink);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Sink m_previous;
    };

    static void step(Unit unit, int done, int total = 0);
};

} // namespace files
