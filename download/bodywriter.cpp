/*
 * Moves a download's body from the caller to disk and signature check through a queue served by
 * one worker thread. The caller takes a buffer from nextBuffer(), fills it and hands it to
 * write(); run() writes and checks the items in order and returns the buffers to the free list.
 * One mutex guards the lists and flags, while the file and the check belong to the worker until it
 * ends. open() comes first, and finish() or close() ends the run.
 */
#include "bodywriter.h"

#include "common/threadstart.h"
#include "verify/signaturecheck.h"

#include <algorithm>
#include <system_error>

BodyWriter::BodyWriter(std::function<void()> roomMade)
    : roomMade(std::move(roomMade))
{
}

BodyWriter::~BodyWriter()
{
    close();
}

bool BodyWriter::open(const QString &path, verify::StreamingCheck *bodyCheck, qint64 kept)
{
    // Ends an earlier run first: assigning to a std::thread that is still joinable would terminate
    // the program.
    close();
    file.setFileName(path);
    const QIODevice::OpenMode mode = kept > 0
        ? QIODevice::ReadWrite | QIODevice::Unbuffered
        : QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered;
    if (!file.open(mode)) {
        error = file.errorString();
        return false;
    }
    // A file longer than `kept` is cut to it, so 6 MB with 5 kept loses the last one; a shorter
    // file is refused.
    if (kept > 0 && (file.size() < kept || !file.resize(kept) || !file.seek(kept))) {
        error = file.errorString();
        file.close();
        return false;
    }
    // The buffers are made once per writer, on first use, and never cleared: every byte read
    // from them was written first.
    while (buffers.size() < kBuffers)
        buffers.emplace_back(new char[kBufferBytes]);
    // Rebuilt from scratch, because close() may have left buffers in the queue.
    free.clear();
    for (const auto &buffer : buffers)
        free.push_back(buffer.get());
    queue.clear();
    // Queued ahead of everything else, so the check sees the kept bytes before new ones.
    if (kept > 0)
        queue.push_back({nullptr, std::size_t(kept)});
    check = bodyCheck;
    // No lock is needed yet, as the worker does not exist.
    stopping = waitingForRoom = writeFailed = false;
    finished = nullptr;
    error.clear();
    try {
        worker = std::thread(&BodyWriter::run, this);
    } catch (const std::system_error &) {
        error = noThreadReason();
        return false;
    }
    return true;
}

char *BodyWriter::nextBuffer()
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (free.empty()) {
        // Set under the same lock as the test, so a buffer freed right afterwards is sure to see
        // it.
        waitingForRoom = true;
        return nullptr;
    }
    char *buffer = free.back();
    free.pop_back();
    return buffer;
}

void BodyWriter::write(char *buffer, std::size_t size)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        queue.push_back({buffer, size});
    }
    changed.notify_all();
}

void BodyWriter::restart()
{
    write(nullptr, 0);
}

bool BodyWriter::failed() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return writeFailed;
}

QString BodyWriter::errorString() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return error;
}

void BodyWriter::finish(std::function<void(bool written)> done)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        finished = std::move(done);
    }
    changed.notify_all();
}

void BodyWriter::close()
{
    // Must not be called from roomMade or `done`: they run on the worker, which would then join
    // itself.
    if (worker.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        worker.join();
    }
    if (file.isOpen())
        file.close();
}

void BodyWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return !queue.empty() || stopping || finished; });
        // Tested before the queue, so close() drops what is still waiting.
        if (stopping)
            return;
        if (queue.empty()) {
            // Everything queued is written: finished.
            file.close();
            const std::function<void(bool)> done = std::move(finished);
            const bool written = !writeFailed;
            // Unlocked first, so that `done` may call failed() or errorString(), which take the
            // same mutex.
            lock.unlock();
            done(written);
            return;
        }
        const Item item = queue.front();
        queue.pop_front();
        // After a failure items are still taken off, so that their buffers come back and finish()
        // is reached.
        const bool skip = writeFailed;
        lock.unlock();
        QString failure;
        if (skip) {
            // after a failed write nothing more is written
        } else if (!item.buffer && item.size > 0) {
            failure = checkKeptBytes(item.size);
        } else if (!item.buffer) {
            if (!file.resize(0) || !file.seek(0))
                failure = file.errorString();
            check->restart();
        } else if (item.size > 0) {
            // A write cut short (a disk that has just filled up) says nothing of why; the next
            // one fails with the system's reason.
            qint64 written = 0;
            // Goes on where a short write ended: if 600000 of 1048576 bytes were taken, the next
            // call offers the other 448576.
            while (written < qint64(item.size)) {
                const qint64 put = file.write(item.buffer + written, qint64(item.size) - written);
                if (put <= 0)
                    break;
                written += put;
            }
            if (written != qint64(item.size))
                failure = file.errorString();
            else
                check->update(reinterpret_cast<const unsigned char *>(item.buffer), item.size);
        }
        lock.lock();
        if (!failure.isEmpty()) {
            writeFailed = true;
            error = failure;
        }
        if (item.buffer)
            free.push_back(item.buffer);
        // An item without a buffer wakes the caller too; if nextBuffer() then still finds none, it
        // sets the flag again.
        const bool wake = waitingForRoom;
        waitingForRoom = false;
        changed.notify_all();
        if (wake) {
            // roomMade may call nextBuffer(), which would deadlock on a mutex held here.
            lock.unlock();
            roomMade();
            lock.lock();
        }
    }
}

QString BodyWriter::checkKeptBytes(std::size_t size)
{
    std::vector<char> chunk(kBufferBytes);
    if (!file.seek(0))
        return file.errorString();
    std::size_t done = 0;
    while (done < size) {
        // Never reads past `size`: 2.5 MiB come as 1, 1 and 0.5 MiB.
        const qint64 got = file.read(chunk.data(), qint64(std::min(chunk.size(), size - done)));
        if (got <= 0)
            return file.errorString();
        check->update(reinterpret_cast<const unsigned char *>(chunk.data()), std::size_t(got));
        done += std::size_t(got);
    }
    // Leaves the position right after the kept bytes, where the next write belongs.
    return file.seek(qint64(size)) ? QString() : file.errorString();
}
