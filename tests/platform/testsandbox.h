#pragma once

#include <memory>
#include <string>

// What a platform test needs of the system it runs on, written once per backend.
namespace testsandbox {

// Gives the test a registry of its own: a fresh hive directory on Linux; on Windows the real
// registry, in which the tests keep to their own keys.
void useFreshRegistry();

// Starts a long-running process whose executable file name is exactly `name`; stop() ends it.
class RunningProcess
{
public:
    explicit RunningProcess(const std::string &name);
    ~RunningProcess();
    void stop();
    bool started() const { return m_started; }

private:
    bool m_started = false;
    long long m_handle = 0;
    std::string m_path;
};

// Holds the calling thread (on Windows, the whole process) to its lowest allowed processor while
// it lives, as a job or `taskset` would; the affinity it had comes back after. held() says
// whether the system let it.
class OneProcessor
{
public:
    OneProcessor();
    ~OneProcessor();
    OneProcessor(const OneProcessor &) = delete;
    OneProcessor &operator=(const OneProcessor &) = delete;
    bool held() const { return m_held; }

private:
    struct Affinity; // as the system keeps it
    std::unique_ptr<Affinity> m_before;
    bool m_held = false;
};

// Copies this test program into directory under the given file name; returns the copy's path.
std::u16string copyOfThisProgram(const std::u16string &directory, const std::string &name);
bool fileExists(const std::u16string &path);

// A fresh empty directory for the test, as a UTF-16 path with forward slashes; removed with
// everything in it by removeTree.
std::u16string makeTemporaryDirectory();
void removeTree(const std::u16string &path);

} // namespace testsandbox
