/*
 * Inflates entries on worker threads ahead of the caller, who takes them by index and writes them
 * on its own thread. A worker claims the next index and decodes through its sink into pooled
 * blocks, which queue in the entry's slot; the caller empties the front slot and returns the
 * blocks, which lets the workers go on. Slots, pool, indices and generation are shared under one
 * mutex, and one condition variable wakes both sides. A jump back or far ahead raises the
 * generation, which voids the work under way.
 */
#include "entryprefetcher.h"

#include "entrystream.h"
#include "zipdirectory.h"

#include <system_error>

namespace archive {

namespace {
// An entry this far beyond the one being written is not waited for: reading starts over there.
constexpr int kSkipAhead = 16;
// Blocks that only the entry being written may take, so that entries after it, however large,
// never hold up the one the writer waits for.
constexpr std::size_t kReserved = 4;
} // namespace

// An inflater's end: blocks from the pool, handed on to the entry's slot unless the reading
// started over or passed the entry meanwhile.
class EntryPrefetcher::Sink : public BlockSink
{
public:
    Sink(EntryPrefetcher &owner, int entry, unsigned generation)
        : owner(owner)
        , entry(entry)
        , generation(generation)
    {
    }
    // Call with the owner's mutex held: all three values change under it.
    bool wanted() const
    {
        return !owner.stopping && owner.generation == generation && entry >= owner.firstSlot;
    }
    std::uint8_t *take() override
    {
        std::unique_lock<std::mutex> lock(owner.mutex);
        const auto available = [this] {
            return owner.free.size() + (kBlocks - owner.blocks.size());
        };
        // Blocks not yet allocated count as available. With four left, a worker on a later entry
        // waits while the one on the first slot may still take them.
        owner.changed.wait(lock, [&] {
            return !wanted() || available() > (entry == owner.firstSlot ? 0 : kReserved);
        });
        if (!wanted())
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
            // The reading may have moved on since the block was taken, so this is asked again; an
            // unwanted or empty block returns to the pool, or the pool would shrink for good.
            Slot *slot = wanted() ? owner.slotOf(entry) : nullptr;
            if (size > 0 && slot)
                slot->blocks.emplace_back(block, size);
            else
                owner.giveBack(block);
        }
        owner.changed.notify_all();
    }

private:
    EntryPrefetcher &owner;
    const int entry;
    const unsigned generation;
};

// The caller's own thread inflating straight into `write`, where no thread could be started.
class EntryPrefetcher::DirectSink : public BlockSink
{
public:
    explicit DirectSink(const Write &write)
        : write(write)
        , block(kBlockBytes)
    {
    }
    // One block is enough, because put has finished writing it before the next take.
    std::uint8_t *take() override { return failed ? nullptr : block.data(); }
    void put(std::uint8_t *data, std::size_t size) override
    {
        if (size > 0 && !write(data, size))
            failed = true;
    }
    bool failed = false;

private:
    const Write &write;
    std::vector<std::uint8_t> block;
};

EntryPrefetcher::EntryPrefetcher(platform::File &archive, const ZipDirectory &directory)
    : directory(directory)
    , count(static_cast<int>(directory.entryCount()))
{
    for (int i = 0; i < kInflaters; ++i)
        inflaters.push_back(std::make_unique<Inflater>(archive));
}

EntryPrefetcher::~EntryPrefetcher()
{
    {
        // Set under the mutex, so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up.
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (const auto &inflater : inflaters) {
        if (inflater->thread.joinable())
            inflater->thread.join();
    }
}

// Call with the mutex held. Slots are made on demand, those between included: with firstSlot 10,
// entry 12 makes room for 10, 11 and 12. Null means the caller is already past the entry.
EntryPrefetcher::Slot *EntryPrefetcher::slotOf(int entry)
{
    if (entry < firstSlot)
        return nullptr;
    const std::size_t at = static_cast<std::size_t>(entry - firstSlot);
    if (slots.size() <= at)
        slots.resize(at + 1);
    return &slots[at];
}

void EntryPrefetcher::giveBack(std::uint8_t *block)
{
    free.push_back(block);
}

void EntryPrefetcher::dropFirstSlot()
{
    if (!slots.empty()) {
        for (const auto &block : slots.front().blocks)
            giveBack(block.first);
        slots.pop_front();
    }
    // Advances even when no slot was made yet, so an entry that no worker has touched can be
    // passed over too.
    ++firstSlot;
}

void EntryPrefetcher::restartAt(int entry)
{
    // Workers still busy compare this number with the one they started under, and so drop their
    // blocks and results instead of filing them under the new position.
    ++generation;
    while (!slots.empty())
        dropFirstSlot();
    firstSlot = next = entry;
}

ArchiveResult EntryPrefetcher::take(int index, const Write &write)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (!started) {
        started = true;
        firstSlot = next = index;
        // Under a limit on threads, fewer inflaters or none: then this thread inflates.
        for (const auto &inflater : inflaters) {
            try {
                inflater->thread = std::thread(&EntryPrefetcher::run, this, std::ref(*inflater));
            } catch (const std::system_error &) {
                break;
            }
        }
    } else if (index < firstSlot || index > firstSlot + kSkipAhead) {
        // With firstSlot 10, entry 26 is still waited for and 27 starts over. An index below
        // firstSlot has to, since its slot is gone.
        restartAt(index);
    }
    // Threads are started in order up to the first failure, so if the first has none, no worker
    // runs and the mutex can be let go.
    if (!inflaters.front()->thread.joinable()) {
        lock.unlock();
        DirectSink sink(write);
        const ArchiveResult result = inflate(*inflaters.front(), index, sink);
        return sink.failed ? ArchiveResult::WriteFailed : result;
    }
    // The entries the caller passed over are of no use any more.
    while (firstSlot < index)
        dropFirstSlot();
    // The first slot may have moved, which widens the window for claims and decides who may use
    // the reserved blocks.
    changed.notify_all();
    for (;;) {
        // The pointer stays good while the mutex is released below: workers only add slots at the
        // end, and slots are dropped from the front by this function alone.
        Slot *slot = slotOf(index);
        changed.wait(lock, [&] { return !slot->blocks.empty() || slot->ended; });
        // Queued blocks go out before the result is looked at, so an entry that fails midway has
        // its earlier bytes written before the caller learns of it.
        if (slot->blocks.empty()) {
            const ArchiveResult result = slot->result;
            dropFirstSlot();
            changed.notify_all();
            return result;
        }
        const auto [block, size] = slot->blocks.front();
        slot->blocks.pop_front();
        // Workers go on inflating during a slow write. The block is in neither the slot nor the
        // pool now, so none of them can reuse it.
        lock.unlock();
        const bool written = write(block, size);
        lock.lock();
        giveBack(block);
        if (!written) {
            // The rest of this entry is of no use any more.
            dropFirstSlot();
            // Wakes a worker waiting for a block of this entry: it finds the entry behind
            // firstSlot and gets null.
            changed.notify_all();
            return ArchiveResult::WriteFailed;
        }
        changed.notify_all();
    }
}

ArchiveResult EntryPrefetcher::inflate(Inflater &inflater, int entry, BlockSink &sink)
{
    CentralRecord record;
    if (!directory.record(static_cast<std::uint64_t>(entry), record))
        return ArchiveResult::ReadFailed;
    std::vector<std::uint8_t> extra;
    std::uint64_t dataOffset = 0;
    const ArchiveResult located =
        checkLocalHeader(inflater.input, record,
                         directory.dataLimit(static_cast<std::uint64_t>(entry)), extra, dataOffset);
    if (located != ArchiveResult::Ok)
        return located;
    return streamEntry(inflater.input, inflater.buffers, record, dataOffset, sink);
}

void EntryPrefetcher::run(Inflater &inflater)
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // The window moves with the caller, so workers run at most kEntriesAhead entries past the
        // first slot, however slow the writing is.
        changed.wait(lock, [this] {
            return stopping || (next < count && next <= firstSlot + kEntriesAhead);
        });
        if (stopping)
            return;
        // Claimed under the mutex, so no two workers get the same entry within a generation.
        const int entry = next++;
        const unsigned startedIn = generation;
        lock.unlock();
        Sink sink(*this, entry, startedIn);
        const ArchiveResult result = inflate(inflater, entry, sink);
        lock.lock();
        // The index now belongs to an abandoned run, and a result filed under it could end the
        // same entry of the new one too early.
        if (generation != startedIn)
            continue;
        if (Slot *slot = slotOf(entry)) {
            slot->ended = true;
            slot->result = result;
            changed.notify_all();
        }
    }
}

} // namespace archive
