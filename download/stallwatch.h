#pragma once

#include <QtGlobal>

#include <functional>

// Tells a transfer that has stalled from one that is slow: the time is cut into periods, and a
// period that ends with fewer bytes than the least a period must bring is a stall, so that a
// server that sends a byte now and then cannot hold a download for ever.
class StallWatch
{
public:
    // Milliseconds, never going back.
    using Clock = std::function<qint64()>;
    // Whether a request can be on its way: false where the network's thread could not be had.
    using RequestsCanGo = std::function<bool()>;

    enum class Blame {
        Server, // it was asked and sent (almost) nothing
        NoRequest, // nothing was ever sent to it: the setup could not ask
    };

    StallWatch(int periodMs, qint64 leastBytesPerPeriod, Clock clock, RequestsCanGo requestsCanGo);

    // A request goes out: a period starts now, with nothing counted.
    void begin();
    void stop();
    bool isWatching() const { return watching; }
    void count(qint64 bytes);
    // The server answered: its headers came, or its side of a TLS handshake.
    void noteAnswer() { answered = true; }

    // Whether a period that ended by now brought too little. Periods that ended with enough
    // start the next one.
    bool stalled();
    // How long until the period now running ends, to look again then.
    int msUntilPeriodEnds() const;
    // Whom a stall is told of: a server is blamed only where it was asked.
    Blame blame() const;

    int periodMs() const { return period; }

private:
    const int period;
    const qint64 leastBytes;
    const Clock clock;
    const RequestsCanGo requestsCanGo;
    qint64 periodStart = 0;
    qint64 bytesThisPeriod = 0;
    bool watching = false;
    bool answered = false;
};
