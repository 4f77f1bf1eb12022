#include "bodywriter.h"

#include "verify/signaturecheck.h"

BodyWriter::BodyWriter(std::function<void()> roomMade)
    : roomMade(std::move(roomMade))
{
}

BodyWriter::~BodyWriter()
{
    abandon();
}

bool BodyWriter::open(const QString &path, verify::StreamingCheck *bodyCheck)
{
    abandon();
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    // The buffers are made once per writer, on first use.
    while (buffers.size() < kBuffers)
        buffers.push_back(std::make_unique<char[]>(kBufferBytes));
    free.clear();
    for (const auto &buffer : buffers)
        free.push_back(buffer.get());
    queue.clear();
    check = bodyCheck;
    stopping = draining = waitingForRoom = writeFailed = false;
    error.clear();
    worker = std::thread(&BodyWriter::run, this);
    return true;
}

char *BodyWriter::nextBuffer(bool wait)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (wait)
        changed.wait(lock, [this] { return !free.empty(); });
    if (free.empty()) {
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

bool BodyWriter::finish()
{
    stop(true);
    return !writeFailed;
}

void BodyWriter::abandon()
{
    stop(false);
}

void BodyWriter::stop(bool drain)
{
    if (worker.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            draining = drain;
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
        changed.wait(lock, [this] { return !queue.empty() || stopping; });
        if (queue.empty() || (stopping && !draining))
            return;
        const Item item = queue.front();
        queue.pop_front();
        const bool skip = writeFailed;
        lock.unlock();
        QString failure;
        if (skip) {
            // after a failed write nothing more is written
        } else if (!item.buffer) {
            if (!file.resize(0) || !file.seek(0))
                failure = file.errorString();
            check->restart();
        } else if (item.size > 0) {
            if (file.write(item.buffer, qint64(item.size)) != qint64(item.size))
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
