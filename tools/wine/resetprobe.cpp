// Shows, with Winsock alone, how a connection's end is told to a program that takes socket
// notifications the way Qt 5 does on Windows: WSAAsyncSelect for FD_READ and FD_CLOSE, turned
// off while a notification is handled and on again afterwards. A body and then the end of the
// connection arrive either while notifications are on, or while they are off and are turned on
// after. Windows posts a notification for what is already there when they are turned on again
// (Winsock's "persistence of events"). Each round waits up to 3 s to be told.
// Usage: resetprobe.exe PORT ROUNDS, against resetprobe_server.py on 127.0.0.1.
#include <windows.h>
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kSocketMessage = WM_USER + 1;

struct Round
{
    SOCKET socket = INVALID_SOCKET;
    HWND window = nullptr;
    long received = 0;
    bool told = false; // the end came as FD_CLOSE, a zero read or a failed read
};
Round round;

void notificationsOn()
{
    WSAAsyncSelect(round.socket, round.window, kSocketMessage, FD_READ | FD_CLOSE);
}

void notificationsOff()
{
    WSAAsyncSelect(round.socket, round.window, 0, 0);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kSocketMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    notificationsOff();
    if (WSAGETSELECTEVENT(lParam) == FD_CLOSE)
        round.told = true;
    char buffer[65536];
    const int got = recv(round.socket, buffer, sizeof buffer, 0);
    if (got > 0)
        round.received += got;
    else if (got == 0 || WSAGetLastError() != WSAEWOULDBLOCK)
        round.told = true;
    if (!round.told)
        notificationsOn();
    return 0;
}

// One connection: asks the server for a body ended by `end`, and says whether its end was told.
bool endIsTold(int port, const char *end, bool offWhileArriving)
{
    round = Round {INVALID_SOCKET, round.window, 0, false};
    round.socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(round.socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::printf("cannot connect to port %d\n", port);
        std::exit(2);
    }
    char request[64];
    std::snprintf(request, sizeof request, "GET /%s HTTP/1.0\r\n\r\n", end);
    if (!offWhileArriving)
        notificationsOn();
    send(round.socket, request, static_cast<int>(std::strlen(request)), 0);
    if (offWhileArriving) {
        Sleep(100); // the body and its end arrive meanwhile
        notificationsOn();
    }
    const DWORD start = GetTickCount();
    while (!round.told && GetTickCount() - start < 3000) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        if (!round.told)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    closesocket(round.socket);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) { }
    return round.told;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::printf("usage: resetprobe.exe PORT ROUNDS\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int rounds = std::atoi(argv[2]);
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    WNDCLASSA windowClass {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.lpszClassName = "resetprobe";
    RegisterClassA(&windowClass);
    round.window =
        CreateWindowA("resetprobe", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);

    struct Case
    {
        const char *end;
        bool offWhileArriving;
        const char *label;
    };
    const Case cases[] = {
        {"reset", false, "reset (RST)     notifications on"},
        {"reset", true, "reset (RST)     notifications off, then on"},
        {"close", false, "orderly (FIN)   notifications on"},
        {"close", true, "orderly (FIN)   notifications off, then on"},
    };
    bool everyEndTold = true;
    std::printf("%-45s %6s %11s\n", "end of the connection, while it arrives", "told",
                "never told");
    for (const Case &each : cases) {
        int told = 0;
        for (int i = 0; i < rounds; ++i)
            told += endIsTold(port, each.end, each.offWhileArriving) ? 1 : 0;
        std::printf("%-45s %6d %11d\n", each.label, told, rounds - told);
        everyEndTold = everyEndTold && told == rounds;
    }
    return everyEndTold ? 0 : 1;
}
