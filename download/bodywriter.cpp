#include "bodywriter.h"

#include "common/threadstart.h"
#include "verify/signaturecheck.h"

#include "platform/systemerror.h"

#include <QDir>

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

namespace {
constexpr platform::SeekOrigin Begin = platform::SeekOrigin::Begin;

QString systemReason()
{
    return QString::fromStdU16String(platform::lastErrorText());
}
} // namespace

bool BodyWriter::openOwn(const QString &path, bool keep)
{
    const std::u16string native = QDir::toNativeSeparators(path).toStdU16String();
    std::u16string why;
    file = platform::File::openOwnFile(
        native, keep ? platform::File::WriteMode::Keep : platform::File::WriteMode::Replace, why);
    if (file.isOpen())
        return true;
    // Whatever stands in the file's place goes as itself, never through, and a new file of ours
    // takes it.
    if (!platform::removeFile(native) && platform::removeTree(native) != 0) {
        error = QString::fromStdU16String(why);
        return false;
    }
    file = platform::File::openOwnFile(native, platform::File::WriteMode::Replace, why);
    if (!file.isOpen()) {
        error = QString::fromStdU16String(why);
        return false;
    }
    kept = 0;
    return true;
}

bool BodyWriter::open(const QString &path, verify::StreamingCheck *bodyCheck, qint64 keep)
{
    close();
    kept = keep;
    if (!openOwn(path, keep > 0))
        return false;
    if (kept > 0 && (file.size() < kept || !file.resize(kept) || !file.seek(kept, Begin))) {
        error = systemReason();
        file.close();
        return false;
    }
    // The buffers are made once per writer, on first use, and never cleared: every byte read
    // from them was written first.
    while (buffers.size() < kBuffers)
        buffers.emplace_back(new char[kBufferBytes]);
    free.clear();
    for (const auto &buffer : buffers)
        free.push_back(buffer.get());
    queue.clear();
    if (kept > 0)
        queue.push_back({nullptr, std::size_t(kept)});
    check = bodyCheck;
    stopping = waitingForRoom = writeFailed = false;
    finished = nullptr;
    error.clear();
    try {
        worker = std::thread(&BodyWriter::run, this);
    } catch (const std::system_error &) {
        error = noThreadReason();
        file.close();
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
    if (worker.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        worker.join();
    }
    file.close();
}

void BodyWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return !queue.empty() || stopping || finished; });
        if (stopping)
            return;
        if (queue.empty()) {
            // Everything queued is written: finished.
            file.close();
            const std::function<void(bool)> done = std::move(finished);
            const bool written = !writeFailed;
            lock.unlock();
            done(written);
            return;
        }
        const Item item = queue.front();
        queue.pop_front();
        const bool skip = writeFailed;
        lock.unlock();
        QString failure;
        if (skip) {
            // after a failed write nothing more is written
        } else if (!item.buffer && item.size > 0) {
            failure = checkKeptBytes(item.size);
        } else if (!item.buffer) {
            if (!file.resize(0) || !file.seek(0, Begin))
                failure = systemReason();
            check->restart();
        } else if (item.size > 0) {
            // A write cut short (a disk that has just filled up) says nothing of why; the next
            // one fails with the system's reason.
            if (!file.write(item.buffer, item.size))
                failure = systemReason();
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
        const bool wake = waitingForRoom;
        waitingForRoom = false;
        changed.notify_all();
        if (wake) {
            lock.unlock();
            roomMade();
            lock.lock();
        }
    }
}

QString BodyWriter::checkKeptBytes(std::size_t size)
{
    std::vector<char> chunk(kBufferBytes);
    if (!file.seek(0, Begin))
        return systemReason();
    std::size_t done = 0;
    while (done < size) {
        const long long got = file.read(chunk.data(), std::min(chunk.size(), size - done));
        if (got < 0)
            return systemReason();
        if (got == 0)
            return QStringLiteral("the kept part of the file is shorter than it was");
        check->update(reinterpret_cast<const unsigned char *>(chunk.data()), std::size_t(got));
        done += std::size_t(got);
    }
    return file.seek(qint64(size), Begin) ? QString() : systemReason();
}
