#pragma once
// The program's data files (the voice's pack, the stroke and book files) are opened only when
// they are regular files. A FIFO, a device or a folder in a data file's place reads as a
// missing file, and opening it never waits: the open does not block, then fstat tells.

#include <cstddef>
#include <string>

namespace kivola {

// A read-only descriptor (close-on-exec) of the regular file at path, or a link to one, with
// its size in *size; -1 for anything else.
int OpenRegularFile(const std::string& path, std::size_t* size = nullptr);

// A regular file mapped read-only: the pages become resident as they are read.
struct FileMapping {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};
// Maps the regular file at path; false (mapping empty) for a missing, empty or unreadable file
// and for anything that is not a regular file.
bool MapRegularFile(const std::string& path, FileMapping& mapping);
// Unmaps what MapRegularFile mapped and empties mapping; an empty mapping stays as it is.
void UnmapFile(FileMapping& mapping);

} // namespace kivola
