#include "app/RegularFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivola {

int OpenRegularFile(const std::string& path, std::size_t* size) {
    // O_NONBLOCK: a FIFO opened for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Regular files ignore the flag, but reads should not see EAGAIN on any file system.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    if (size != nullptr) {
        *size = static_cast<std::size_t>(st.st_size);
    }
    return fd;
}

bool MapRegularFile(const std::string& path, FileMapping& mapping) {
    mapping = {};
    std::size_t size = 0;
    const int fd = OpenRegularFile(path, &size);
    if (fd < 0) {
        return false;
    }
    void* map = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED) {
        return false;
    }
    mapping.data = static_cast<const unsigned char*>(map);
    mapping.size = size;
    return true;
}

void UnmapFile(FileMapping& mapping) {
    if (mapping.data != nullptr) {
        ::munmap(const_cast<unsigned char*>(mapping.data), mapping.size);
    }
    mapping = {};
}

} // namespace kivola
