#include "entryprefetcher.h"

#include "entrystream.h"
#include "zipdirectory.h"

#include <algorithm>

namespace archive {

namespace {
// An entry this far beyond the lowest one coming is not waited for: reading starts over there.
constexpr int kSkipAhead = 16;
} // namespace

// The thread's end of the queue: blocks from the pool, handed on for the entry it works on
// unless the reading started over meanwhile.
class EntryPrefetcher::Sink : public BlockSink
{
public:
    Sink(EntryPrefetcher &owner, int entry, unsigned generation)
        : owner(owner)
        , entry(entry)
        , generation(generation)
    {
    }
    bool current() const { return !owner.stopping && owner.generation == generation; }
    std::uint8_t *take() override
    {
        std::unique_lock<std::mutex> lock(owner.mutex);
        owner.changed.wait(lock, [this] {
            return !current() || !owner.free.empty() || owner.blocks.size() < kBlocks;
        });
        if (!current())
            return nullptr;
        if (owner.free.empty()) {
            owner.blocks.push_back(std::make_unique<std::uint8_t[]>(kBlockBytes));
            return owner.blocks.back().get();
        }
        std::uint8_t *block = owner.free.back();
        owner.free.pop_back();
        return block;
    }
    void put(std::uint8_t *block, std::size_t size) override
    {
        {
            const std::lock_guard<std::mutex> lock(owner.mutex);
            if (size > 0 && current())
                owner.queue.push_back({entry, block, size, ArchiveResult::Ok});
            else
                owner.free.push_back(block);
        }
        owner.changed.notify_all();
    }

private:
    EntryPrefetcher &owner;
    const int entry;
    const unsigned generation;
};

EntryPrefetcher::EntryPrefetcher(platform::File &archive, const ZipDirectory &directory)
    : directory(directory)
    , count(static_cast<int>(directory.entryCount()))
    , input(archive)
{
}

EntryPrefetcher::~EntryPrefetcher()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (worker.joinable())
        worker.join();
}

int EntryPrefetcher::lowestComing() const
{
    if (!queue.empty())
        return queue.front().entry;
    return producing >= 0 ? producing : next;
}

void EntryPrefetcher::restartAt(int entry)
{
    ++generation;
    for (const Item &item : queue) {
        if (item.block)
            free.push_back(item.block);
    }
    queue.clear();
    producing = -1;
    next = entry;
    changed.notify_all();
}

ArchiveResult EntryPrefetcher::take(int index, const Write &write)
{
    std::unique_lock<std::mutex> lock(mutex);
    wanted = index;
    if (!worker.joinable()) {
        next = index;
        worker = std::thread(&EntryPrefetcher::run, this);
    } else if (index < lowestComing() || index > lowestComing() + kSkipAhead) {
        restartAt(index);
    }
    changed.notify_all();
    for (;;) {
        changed.wait(lock, [this] { return !queue.empty(); });
        const Item item = queue.front();
        queue.pop_front();
        if (item.entry != index) {
            // An entry the caller passed over; one beyond the entry asked for cannot come
            // first, but would mean starting over.
            if (item.block)
                free.push_back(item.block);
            if (item.entry > index)
                restartAt(index);
            changed.notify_all();
            continue;
        }
        if (!item.block)
            return item.result;
        lock.unlock();
        const bool written = write(item.block, item.size);
        lock.lock();
        free.push_back(item.block);
        changed.notify_all();
        if (!written) {
            // The rest of this entry is of no use any more.
            restartAt(index + 1);
            return ArchiveResult::WriteFailed;
        }
    }
}

void EntryPrefetcher::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(
            lock, [this] { return stopping || (next < count && next <= wanted + kEntriesAhead); });
        if (stopping)
            return;
        const int entry = next++;
        const unsigned startedIn = generation;
        producing = entry;
        lock.unlock();
        Sink sink(*this, entry, startedIn);
        const ArchiveResult result = [&] {
            CentralRecord record;
            if (!directory.record(static_cast<std::uint64_t>(entry), record))
                return ArchiveResult::ReadFailed;
            std::vector<std::uint8_t> extra;
            std::uint64_t dataOffset = 0;
            const ArchiveResult located = checkLocalHeader(
                input, record, directory.dataLimit(static_cast<std::uint64_t>(entry)), extra,
                dataOffset);
            return located == ArchiveResult::Ok
                ? streamEntry(input, scratch, record, dataOffset, sink)
                : located;
        }();
        lock.lock();
        producing = -1;
        if (generation != startedIn)
            continue;
        queue.push_back({entry, nullptr, 0, result});
        changed.notify_all();
    }
}

} // namespace archive
