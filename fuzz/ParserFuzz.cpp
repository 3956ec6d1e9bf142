// libFuzzer target for the formula evaluator: any text must end in a value or a reported
// failure, never in a crash, a hang or an out-of-bounds read (the build adds ASan and UBSan).
#include "Parser.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The invariants a caller relies on; a violation is a finding.
void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

void Evaluate(const QString& Text)
{
    TMathParser Parser;
    int ParseErrors = 0;
    int LastCode = 0;
    qsizetype Asked = 0;

    Parser.OnGetVar = [&](TMathParser*, const QString& Name, double& Value, bool& Found) {
        Check(!Name.isEmpty());
        ++Asked;
        // Known or unknown, and occasionally an unusable value, decided by the name itself.
        const char16_t First = Name.front().unicode();
        switch (Name.size() % 5) {
        case 0: break; // unknown
        case 1: Value = First / 7.0; Found = true; break;
        case 2: Value = -1e300; Found = true; break;
        case 3: Value = (First & 1) ? std::nan("") : HUGE_VAL; Found = true; break;
        default: Value = 0.0; Found = true; break;
        }
    };
    Parser.OnParseError = [&](TMathParser*, int Code) {
        ++ParseErrors;
        LastCode = Code;
    };

    Parser.setParseString(Text);
    Parser.Parse();

    Check(ParseErrors <= 1);
    Check(ParseErrors == 0 || (LastCode == 1 || (LastCode >= 3 && LastCode <= 7)));
    Check(ParseErrors == 0 || Parser.ParseFailed);
    if (Parser.ParseFailed)
        Check(Parser.ResultValue == 0.0);
    else
        Check(std::isfinite(Parser.ResultValue));
    // Each identifier is asked for at most once, so never more often than the text has letters.
    Check(Asked <= Text.size());

    // A second evaluation of the same text gives the same outcome.
    const bool Failed = Parser.ParseFailed;
    const double Value = Parser.ResultValue;
    Parser.Parse();
    Check(Parser.ParseFailed == Failed);
    Check(Parser.ResultValue == Value || (std::isnan(Value) && std::isnan(Parser.ResultValue)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const char* Bytes = reinterpret_cast<const char*>(Data);
    const auto Length = static_cast<qsizetype>(Size);
    // Formulas are ASCII in practice; Latin-1 reaches every byte, UTF-8 the wider characters.
    Evaluate(QString::fromLatin1(Bytes, Length));
    Evaluate(QString::fromUtf8(Bytes, Length));
    return 0;
}
