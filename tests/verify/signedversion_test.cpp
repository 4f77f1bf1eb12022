#include "tests/support/scratch.h"

#include "verify/signaturecheck.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace scratch;
using verify::ReleaseVersion;
using verify::Verdict;

namespace {

std::string trustedCommentOf(const std::string &signature)
{
    std::istringstream stream(signature);
    std::string line;
    for (int i = 0; i < 3; ++i)
        std::getline(stream, line);
    return line;
}

// One module signed by minisign at build time under trusted comments with versions, good and bad.
class SignedVersions : public testing::Test
{
protected:
    std::string signature(const std::string &what) const
    {
        return readFile(signedFiles + "/" + what + ".minisig");
    }

    const std::string signedFiles = BRIXELLE_VERSIONED_FILES;
    const std::string name = "Brixelle_2019x64.dlt";
    const std::string module = signedFiles + "/" + name;
    const std::string trustedKey = BRIXELLE_DEV_PUBLIC_KEY;
};

} // namespace

TEST_F(SignedVersions, TheVersionIsKnownBeforeTheBodyAndTheFileStillVerifies)
{
    const struct
    {
        const char *what;
        Verdict verdict; // early, before any byte of the file, and at the end
        const char *version; // empty: none
    } cases[] = {
        {"none", Verdict::Authentic, ""},
        {"spaced", Verdict::Authentic, "1.2"},
        {"tabbed-first", Verdict::Authentic, "2.0.10"},
        {"four-numbers", Verdict::Authentic, "2027.1.0.3"},
        {"legacy", Verdict::Authentic, "1.2"},
        {"letters", Verdict::MalformedSignature, nullptr},
        {"empty", Verdict::MalformedSignature, nullptr},
        {"five-numbers", Verdict::MalformedSignature, nullptr},
        {"leading-zero", Verdict::MalformedSignature, nullptr},
        {"twice", Verdict::MalformedSignature, nullptr},
    };
    const std::string body = readFile(module);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = signature(c.what);
        // What minisign was asked to sign is what it signed.
        EXPECT_EQ(trustedCommentOf(text),
                  "trusted comment: " + readFile(signedFiles + "/" + c.what + ".comment"));

        verify::StreamingCheck check(text, trustedKey, name);
        EXPECT_EQ(check.early(), c.verdict);
        const std::optional<ReleaseVersion> version = check.version();
        ASSERT_EQ(version.has_value(), c.version != nullptr);
        if (version) {
            EXPECT_EQ(version->isNone(), !*c.version);
            EXPECT_EQ(version->toString(), c.version);
        }
        check.update(reinterpret_cast<const unsigned char *>(body.data()), body.size());
        EXPECT_EQ(check.finish(), c.verdict);
    }
}

TEST_F(SignedVersions, NoVersionIsToldFromACommentThatDoesNotHold)
{
    const std::string good = signature("spaced");
    const std::string comment = trustedCommentOf(good);
    std::string raised = good;
    raised.replace(raised.find(comment), comment.size(),
                   "trusted comment: file:" + name + " version:9.0");

    verify::StreamingCheck check(raised, trustedKey, name);
    EXPECT_EQ(check.early(), Verdict::Authentic); // told once the body is checked, as before
    EXPECT_FALSE(check.version().has_value());
    const std::string body = readFile(module);
    check.update(reinterpret_cast<const unsigned char *>(body.data()), body.size());
    EXPECT_EQ(check.finish(), Verdict::BadTrustedComment);
}

TEST_F(SignedVersions, ANameInTheCommentStillBindsTheFileBesideAVersion)
{
    verify::StreamingCheck check(signature("other-file"), trustedKey, name);
    const std::string body = readFile(module);
    check.update(reinterpret_cast<const unsigned char *>(body.data()), body.size());
    EXPECT_EQ(check.finish(), Verdict::OtherFile);

    // A file whose name merely begins like the signed one is another file.
    verify::StreamingCheck prefix(signature("spaced"), trustedKey, "Brixelle_2019x64.dl");
    prefix.update(reinterpret_cast<const unsigned char *>(body.data()), body.size());
    EXPECT_EQ(prefix.finish(), Verdict::OtherFile);
}
