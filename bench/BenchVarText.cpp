// One mark of a 10-character serial text in a Release build: the refresh before the mark and
// the advance after it through the document's content sources, with the outline laid out anew
// and flattened as the marking engine takes it (target under 1 ms a mark).

#include <VX_ContentSources.h>
#include <VX_SerialText.h>
#include <VX_StaticText.h>
#include <VX_Text.h>

#include <benchmark/benchmark.h>

namespace {

class ClockOnly : public VX_ContentSources
{
public:
    QDateTime Now() override { return QDateTime(QDate(2026, 3, 14), QTime(12, 0)); }
    FileRead ReadFileItem(const tagFileTextData&, QString&, QString&) override { return FileRead::Failed; }
    bool AskSerialPort(const tagComPortTextData&, QString&, QString&) override { return false; }
    bool AskTcpIp(const tagTcpIpTextData&, QString&, QString&) override { return false; }
    bool AskOperator(const tagKeyboardTextData&, QString&) override { return false; }
    void ReportFailure(const QString&) override {}
};

void BM_SerialTextMark(benchmark::State& state)
{
    tagVXLOGFONT font;
    font.m_faceName = QStringLiteral("DejaVu Sans");
    font.m_variableText = 1;
    VX_Text text(font, VX_Point(0, 0, 0), QString());
    VX_VariableTextList items;
    items.push_back(std::make_unique<VX_StaticText>(QStringLiteral("SN-")));
    tagSerialTextData serial;
    serial.m_currentDigits = {0, 0, 0, 0, 0, 0, 1};
    serial.m_maximumDigits = {9, 9, 9, 9, 9, 9, 9};
    auto item = std::make_unique<VX_SerialText>();
    item->SetData(serial);
    items.push_back(std::move(item));
    text.SetVariableTextItems(items);
    ClockOnly sources;
    std::size_t points = 0;
    for (auto _ : state) {
        bool changed = false;
        if (!text.UpdateContentBeforeMark(sources, changed))
            state.SkipWithError("refresh failed");
        VX_PolylineList path;
        text.GetEntityPath(path);
        for (const VX_Polyline& pl : path)
            points += pl.Points().size();
        text.UpdateContentAfterMark();
    }
    benchmark::DoNotOptimize(points);
    state.counters["chars"] = static_cast<double>(text.GetTextContent().size());
}
BENCHMARK(BM_SerialTextMark)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
