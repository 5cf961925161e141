#pragma once
// The demo disc's writer: every content file the catalogue reads, drawn, written and
// synthesised into a folder. The folder stands for the root of the disc's volume, so the clip
// goes to its "video" folder beside the content.
#include <QString>

namespace demodisc {

// Writes the complete demo disc into folder, creating the folders it needs.
// A file that cannot be written, or a file the pages name that the disc then lacks, throws
// platform::Failure.
void writeDemoDisc(const QString &folder);

} // namespace demodisc
