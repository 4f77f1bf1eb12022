#pragma once

#include "archiveinput.h"
#include "archiveresult.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
class File;
}

namespace archive {

class ZipDirectory;

// Inflates the entries after the one being written on a thread of its own, so that inflating
// and writing each get a core. Only the caller's thread touches the file system: this thread
// reads the archive and hands on the entries' bytes in archive order, with at most kBlocks
// blocks and kEntriesAhead entries in flight.
class EntryPrefetcher
{
public:
    using Write = std::function<bool(const std::uint8_t *data, std::size_t size)>;
    static constexpr std::size_t kBlocks = 64; // 16 MB
    static constexpr int kEntriesAhead = 64;

    EntryPrefetcher(platform::File &archive, const ZipDirectory &directory);
    ~EntryPrefetcher();
    EntryPrefetcher(const EntryPrefetcher &) = delete;
    EntryPrefetcher &operator=(const EntryPrefetcher &) = delete;

    // Hands the bytes of entry `index` to `write`, in order, and gives how its data came out:
    // WriteFailed as soon as `write` fails. Entries asked for in archive order are ready or on
    // their way; any other order starts the reading over.
    ArchiveResult take(int index, const Write &write);

private:
    struct Item
    {
        int entry;
        std::uint8_t *block; // nullptr: the entry's end
        std::size_t size;
        ArchiveResult result; // at the end
    };
    class Sink;

    void run();
    void restartAt(int entry); // with the lock held
    int lowestComing() const; // with the lock held

    const ZipDirectory &directory;
    const int count;
    ArchiveInput input; // the thread's own
    std::vector<std::uint8_t> scratch;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> queue;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks; // made as needed, up to kBlocks
    std::vector<std::uint8_t *> free;
    int next = 0; // the entry the thread starts next
    int producing = -1; // the entry it works on
    int wanted = 0; // the entry last asked for
    unsigned generation = 0; // a start over leaves the work of earlier ones unqueued
    bool stopping = false;
    std::thread worker;
};

} // namespace archive
