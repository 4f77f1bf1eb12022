#pragma once

#include "platform/files.h"

#include <QString>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace verify {
class StreamingCheck;
}

// Writes a download's body to its file and feeds it to the signature check on a thread of its
// own, so that the transfer, the disk and the hash each get a core. The body passes through a
// few buffers used again and again, so no memory is allocated per chunk, and at most
// kBuffers * kBufferBytes are in flight.
class BodyWriter
{
public:
    static constexpr std::size_t kBufferBytes = 1 << 20;
    static constexpr int kBuffers = 4;

    // `roomMade` runs on the writer's thread when a buffer comes free after nextBuffer() found
    // none.
    explicit BodyWriter(std::function<void()> roomMade);
    ~BodyWriter();
    BodyWriter(const BodyWriter &) = delete;
    BodyWriter &operator=(const BodyWriter &) = delete;

    // Creates or empties the file; the check is fed from then until finish(). With `kept`, the
    // file's first `kept` bytes stay (a body cut short earlier): the check reads them first, and
    // what is written goes after them. A link, or anything but a regular file of this user's, in
    // the file's place is removed as itself and the file made anew, with nothing kept.
    bool open(const QString &path, verify::StreamingCheck *check, qint64 kept = 0);
    // The bytes that open() kept.
    qint64 keptBytes() const { return kept; }
    // A free buffer of kBufferBytes; nullptr while all are in flight.
    char *nextBuffer();
    // Queues the first `size` bytes of a buffer that nextBuffer() gave (0 gives it back).
    void write(char *buffer, std::size_t size);
    // The body starts over: after what is queued, the file is emptied and the check restarted.
    void restart();
    bool failed() const;
    QString errorString() const;
    // Writes what is queued, closes the file, and then calls `done` on the writer's thread with
    // whether every write succeeded.
    void finish(std::function<void(bool written)> done);
    // Stops at once without writing what is queued, and closes the file.
    void close();

private:
    struct Item
    {
        char *buffer; // nullptr: start over, or with a size, check the file's first bytes
        std::size_t size;
    };
    void run();
    // Feeds the file's first `size` bytes to the check; the reason when they cannot be read.
    QString checkKeptBytes(std::size_t size);

    const std::function<void()> roomMade;
    std::vector<std::unique_ptr<char[]>> buffers;
    std::vector<char *> free;
    std::deque<Item> queue;
    // Opens the file at `path` as the writer's own, replacing what is there when it is not.
    bool openOwn(const QString &path, bool keep);

    platform::File file; // used by the writer's thread while it runs
    qint64 kept = 0;
    verify::StreamingCheck *check = nullptr;
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    std::function<void(bool)> finished; // set by finish()
    bool waitingForRoom = false;
    bool writeFailed = false;
    QString error;
    std::thread worker;
};
