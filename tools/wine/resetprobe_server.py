"""Serves resetprobe.exe on 127.0.0.1: to each request, 100,000 bytes of body, then the end the
request's path names: /reset (SO_LINGER 0, so the close sends RST) or /close (FIN). Prints the
port it listens on."""
import socket
import struct

BODY = b"HTTP/1.0 200 OK\r\nContent-Length: 200000\r\n\r\n" + b"x" * 100000

listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
print(listener.getsockname()[1], flush=True)
while True:
    connection, _ = listener.accept()
    request = connection.recv(4096)
    connection.sendall(BODY)
    if request.startswith(b"GET /reset"):
        connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    connection.close()
