#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Lets go of the files that Directory::createFile replaces, on a thread of its own. Linux frees
// a removed file's blocks and cached pages when its last handle closes, which for a large file
// costs about as much as writing it; held open past the removal and closed here, the old file
// is freed beside the writing instead of before it. The name is gone at once either way, so
// nothing on disk happens in another order. Windows removes the file as before.
class ReplacedFileReaper
{
public:
    ReplacedFileReaper();
    // Returns once every file handed over is let go.
    ~ReplacedFileReaper();
    ReplacedFileReaper(const ReplacedFileReaper &) = delete;
    ReplacedFileReaper &operator=(const ReplacedFileReaper &) = delete;

private:
    friend class Directory;
    // Takes the last handle of a removed file and closes it.
    void take(std::intptr_t handle);

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
