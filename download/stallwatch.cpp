#include "stallwatch.h"

#include <utility>

StallWatch::StallWatch(int periodMs, qint64 leastBytesPerPeriod, Clock clock,
                       RequestsCanGo requestsCanGo)
    : period(qMax(1, periodMs))
    , leastBytes(leastBytesPerPeriod)
    , clock(std::move(clock))
    , requestsCanGo(std::move(requestsCanGo))
{
}

void StallWatch::begin()
{
    watching = true;
    periodStart = clock();
    bytesThisPeriod = 0;
}

void StallWatch::stop()
{
    watching = false;
}

void StallWatch::count(qint64 bytes)
{
    if (bytes > 0)
        bytesThisPeriod += bytes;
}

bool StallWatch::stalled()
{
    if (!watching)
        return false;
    const qint64 now = clock();
    // Bytes are not known by when in a period they came: all count for the period that ends
    // first, and a late look judges only that one.
    if (now - periodStart < period)
        return false;
    if (bytesThisPeriod < leastBytes)
        return true;
    bytesThisPeriod = 0;
    periodStart += period * ((now - periodStart) / period);
    return false;
}

int StallWatch::msUntilPeriodEnds() const
{
    return int(qBound<qint64>(0, periodStart + period - clock(), period));
}

StallWatch::Blame StallWatch::blame() const
{
    // Qt starts its thread without telling whether it could; without it no request went out.
    return answered || requestsCanGo() ? Blame::Server : Blame::NoRequest;
}
