#include "tests/support/scratch.h"

#include "verify/signaturecheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

using namespace scratch;
using verify::Verdict;

namespace {

Verdict check(const std::string &file, const std::string &signature, const std::string &key,
              const std::string &expectedName)
{
    // A file that cannot be opened never reaches checkSignature, so the row for the missing file
    // gets its verdict here.
    std::FILE *stream = std::fopen(file.c_str(), "rb");
    if (!stream)
        return Verdict::Unreadable;
    const auto read = [stream](unsigned char *buffer, std::size_t capacity) -> long long {
        return static_cast<long long>(std::fread(buffer, 1, capacity, stream));
    };
    const Verdict verdict = verify::checkSignature(read, signature, key, expectedName);
    std::fclose(stream);
    return verdict;
}

std::string lineOf(const std::string &text, int index)
{
    std::istringstream stream(text);
    std::string line;
    // Reads index + 1 lines, so index 0 is the first.
    for (int i = 0; i <= index; ++i)
        std::getline(stream, line);
    return line;
}

std::string replaceLine(const std::string &text, int index, const std::string &line)
{
    std::istringstream stream(text);
    std::string out;
    std::string current;
    for (int i = 0; std::getline(stream, current); ++i)
        out += (i == index ? line : current) + "\n";
    return out;
}

// Files signed by minisign at build time, and a scratch directory for files made from them.
class Signatures : public testing::Test
{
protected:
    void SetUp() override { dir = makeScratchDirectory(); }
    void TearDown() override { removeTree(dir); }

    std::string dir;
    const std::string signedFiles = BRIXELLE_SIGNED_FILES;
    const std::string module = signedFiles + "/Brixelle_2019x64.dlt";
    const std::string trustedKey = BRIXELLE_DEV_PUBLIC_KEY;
};

} // namespace

TEST_F(Signatures, OnlyTheTrustedKeysSignatureForThisFilePasses)
{
    const std::string name = "Brixelle_2019x64.dlt";
    const std::string good = readFile(module + ".minisig");
    const std::string tampered = dir + "/tampered.dlt";
    writeFile(tampered, readFile(module).replace(5, 1, "X"));

    // An authentic module of another version, renamed to this version's name.
    const std::string other = signedFiles + "/Brixelle_2021x64.dlt";
    const std::string swapped = dir + "/swapped/" + name;
    makeDirectories(dir + "/swapped");
    writeFile(swapped, readFile(other));
    const std::string swappedSignature = readFile(other + ".minisig");

    const std::string legacy = signedFiles + "/legacy/" + name;
    const std::string foreign = signedFiles + "/foreign/" + name;

    std::string flipped = lineOf(good, 1);
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    std::string otherAlgorithm = lineOf(good, 1);
    otherAlgorithm.replace(0, 2, "RX"); // "Ed"/"ED" base64-encoded begin with R, then W or U

    const struct
    {
        const char *what;
        std::string file;
        std::string signature;
        std::string key;
        Verdict verdict;
    } cases[] = {
        {"authentic, prehashed", module, good, trustedKey, Verdict::Authentic},
        {"authentic, legacy algorithm", legacy, readFile(legacy + ".minisig"), trustedKey,
         Verdict::Authentic},
        {"the key given as a whole .pub file", module, good, readFile(BRIXELLE_DEV_PUBLIC_KEY_FILE),
         Verdict::Authentic},
        {"bytes changed", tampered, good, trustedKey, Verdict::BadSignature},
        {"signature changed", module, replaceLine(good, 1, flipped), trustedKey,
         Verdict::BadSignature},
        {"trusted comment changed", module, replaceLine(good, 2, lineOf(good, 2) + "x"), trustedKey,
         Verdict::BadTrustedComment},
        {"another key", foreign, readFile(foreign + ".minisig"), trustedKey, Verdict::OtherKey},
        {"signature of another file", module, swappedSignature, trustedKey, Verdict::BadSignature},
        {"another version's module under this name", swapped, swappedSignature, trustedKey,
         Verdict::OtherFile},
        {"truncated signature", module, good.substr(0, good.size() / 2), trustedKey,
         Verdict::MalformedSignature},
        {"empty signature", module, "", trustedKey, Verdict::MalformedSignature},
        {"unknown algorithm", module, replaceLine(good, 1, otherAlgorithm), trustedKey,
         Verdict::UnknownAlgorithm},
        {"malformed key", module, good, "RWQnotakey", Verdict::MalformedKey},
        {"missing file", dir + "/absent", good, trustedKey, Verdict::Unreadable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check(c.file, c.signature, c.key, name), c.verdict);
    }
}
