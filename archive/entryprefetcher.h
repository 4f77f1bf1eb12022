#pragma once

#include "archiveinput.h"
#include "archiveresult.h"
#include "entrystream.h"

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

// Inflates the entries after the one being written on threads of their own, so that inflating
// and writing use every core. Only the caller's thread touches the file system: these threads
// read the archive and hand each entry's bytes on in order, with at most kBlocks blocks and
// kEntriesAhead entries in flight.
class EntryPrefetcher
{
public:
    using Write = std::function<bool(const std::uint8_t *data, std::size_t size)>;
    static constexpr std::size_t kBlocks = 48; // 12 MB
    static constexpr int kEntriesAhead = 64;
    static constexpr int kInflaters = 2;

    EntryPrefetcher(platform::File &archive, const ZipDirectory &directory);
    ~EntryPrefetcher();
    EntryPrefetcher(const EntryPrefetcher &) = delete;
    EntryPrefetcher &operator=(const EntryPrefetcher &) = delete;

    // Hands the bytes of entry `index` to `write`, in order, and gives how its data came out:
    // WriteFailed as soon as `write` fails. Entries asked for in archive order are ready or on
    // their way; any other order starts the reading over.
    ArchiveResult take(int index, const Write &write);

private:
    // One entry's bytes on their way, and once they have all come, how they came out.
    struct Slot
    {
        std::deque<std::pair<std::uint8_t *, std::size_t>> blocks;
        bool ended = false;
        ArchiveResult result = ArchiveResult::Ok;
    };
    struct Inflater
    {
        explicit Inflater(platform::File &archive)
            : input(archive)
        {
        }
        ArchiveInput input;
        EntryBuffers buffers;
        std::thread thread;
    };
    class Sink;
    class DirectSink;

    void run(Inflater &inflater);
    ArchiveResult inflate(Inflater &inflater, int entry, BlockSink &sink);
    // With the lock held:
    Slot *slotOf(int entry);
    void dropFirstSlot();
    void restartAt(int entry);
    void giveBack(std::uint8_t *block);

    const ZipDirectory &directory;
    const int count;
    std::vector<std::unique_ptr<Inflater>> inflaters;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Slot> slots; // from firstSlot on
    int firstSlot = 0; // the entry being written, or the next to be
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks; // made as needed, up to kBlocks
    std::vector<std::uint8_t *> free;
    int next = 0; // the entry an inflater starts next
    unsigned generation = 0; // a start over leaves the work of earlier ones unused
    bool stopping = false;
    bool started = false;
};

} // namespace archive
