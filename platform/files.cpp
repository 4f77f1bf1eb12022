#include "files.h"

#include <memory>

namespace platform {

File::~File()
{
    close();
}

File::File(File &&other) noexcept
    : m_handle(other.m_handle)
{
    other.m_handle = -1;
}

File &File::operator=(File &&other) noexcept
{
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        other.m_handle = -1;
    }
    return *this;
}

bool copyOpenFile(File &from, const std::u16string &to)
{
    if (!from.isOpen())
        return false;
    File out = File::create(to, AttributeArchive);
    if (!out.isOpen())
        return false;
    static constexpr std::size_t kBlock = 1024 * 1024;
    const std::unique_ptr<char[]> buffer(new char[kBlock]);
    bool copied = true;
    for (std::uint64_t offset = 0;;) {
        const long long got = from.readAt(offset, buffer.get(), kBlock);
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        if (!out.write(buffer.get(), static_cast<std::size_t>(got))) {
            copied = false;
            break;
        }
        offset += static_cast<std::uint64_t>(got);
    }
    copied = copied && out.flush();
    out.close();
    if (!copied)
        removeFile(to); // a cut copy must not pass for the file
    return copied;
}

} // namespace platform
