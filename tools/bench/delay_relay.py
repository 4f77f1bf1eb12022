#!/usr/bin/env python3
"""A TCP relay that holds every chunk for DELAY milliseconds in each direction before passing it
on, for kernels built without netem: tc then limits the link's rate (tbf) and this adds its round
trip. Each request and its answer wait one round trip, as over a real link; the connection's own
handshake does not. Writes its port to PORT_FILE once it listens.

Usage: delay_relay.py LISTEN_HOST TARGET_HOST TARGET_PORT DELAY_MS PORT_FILE
"""
import asyncio
import os
import sys
import time

# Bytes held per direction before reading pauses: several times what 100 Mbit/s moves in 40 ms,
# so the relay never limits the rate, and memory stays bounded.
HIGH_WATER = 4 << 20


async def pump(reader, writer, delay):
    queue = asyncio.Queue()
    held = [0]
    room = asyncio.Event()
    room.set()

    async def send():
        while True:
            due, data = await queue.get()
            wait = due - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            if data is None:
                if writer.can_write_eof():
                    writer.write_eof()
                return
            writer.write(data)
            await writer.drain()
            held[0] -= len(data)
            if held[0] < HIGH_WATER:
                room.set()

    sender = asyncio.ensure_future(send())
    try:
        while True:
            await room.wait()
            data = await reader.read(1 << 16)
            queue.put_nowait((time.monotonic() + delay, data or None))
            if not data:
                break
            held[0] += len(data)
            if held[0] >= HIGH_WATER:
                room.clear()
        await sender
    except (ConnectionError, OSError):
        sender.cancel()
    finally:
        writer.close()


async def main(listen_host, target_host, target_port, delay_ms, port_file):
    delay = float(delay_ms) / 1000

    async def accepted(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection(target_host,
                                                                         int(target_port))
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(pump(client_reader, server_writer, delay),
                             pump(server_reader, client_writer, delay),
                             return_exceptions=True)

    server = await asyncio.start_server(accepted, listen_host, 0)
    with open(port_file + ".new", "w") as out:
        out.write(str(server.sockets[0].getsockname()[1]))
    os.replace(port_file + ".new", port_file)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main(*sys.argv[1:6]))
