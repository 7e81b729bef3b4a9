// SPDX-License-Identifier: GPL-3.0-or-later
// readScoreLog on any bytes, read as bilanz-diagramm reads a file: in pieces. The input's first
// byte chooses the largest piece the device hands out (1 to 256 bytes), so line ends fall on
// every place of a piece. Checked: the reading in pieces gives exactly the rows and unreadable
// lines of the reading in one piece; line numbers rise and stay within the lines the bytes have;
// a row has a valid date and finite points; the summary and the chart's series take every row.

#include "fuzz_support.h"
#include "scorelog/score_log_reader.h"
#include "tools/bilanz-diagramm/rate_chart.h"
#include "tools/bilanz-diagramm/run_summary.h"

#include <QBuffer>
#include <cmath>
#include <cstring>

using namespace beugung;

namespace {

// Hands out at most `piece` bytes a read.
class PieceDevice final : public QIODevice {
public:
    PieceDevice(QByteArray bytes, qint64 piece) : m_bytes(std::move(bytes)), m_piece(piece)
    {
        open(ReadOnly);
    }

protected:
    qint64 readData(char *data, qint64 room) override
    {
        const qint64 n = std::min({room, m_piece, m_bytes.size() - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, std::size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_piece;
    qint64 m_at = 0;
};

struct Collected final : ScoreLogSink {
    std::vector<ScoreRow> rows;
    std::vector<qint64> unreadable;
    void row(const ScoreRow &row) override { rows.push_back(row); }
    void unreadableLine(qint64 line) override { unreadable.push_back(line); }
};

bool sameRow(const ScoreRow &a, const ScoreRow &b)
{
    return a.line == b.line && a.dateText == b.dateText && a.timeText == b.timeText &&
           a.date == b.date && a.time == b.time && a.points == b.points &&
           a.possiblePoints == b.possiblePoints;
}

// Lines the bytes hold: every CR LF, LF or CR ends one, and text after the last one is one more.
qint64 linesIn(const QByteArray &bytes)
{
    qint64 lines = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            ++lines;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
    }
    const char last = bytes.isEmpty() ? '\n' : bytes.back();
    return lines + (last != '\n' && last != '\r' ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qint64 piece = qint64(data[0]) + 1;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);

    Collected whole;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FUZZ_REQUIRE(readScoreLog(buffer, whole));

    Collected pieces;
    RunSummary summary;
    RunSeries series;
    ScoreLogSinks all{&pieces, &summary, &series};
    PieceDevice device(bytes, piece);
    FUZZ_REQUIRE(readScoreLog(device, all));

    FUZZ_REQUIRE(pieces.unreadable == whole.unreadable);
    FUZZ_REQUIRE(pieces.rows.size() == whole.rows.size());
    for (std::size_t i = 0; i < whole.rows.size(); ++i)
        FUZZ_REQUIRE(sameRow(pieces.rows[i], whole.rows[i]));

    const qint64 lines = linesIn(bytes);
    qint64 previous = 0;
    std::size_t r = 0, u = 0;
    while (r < whole.rows.size() || u < whole.unreadable.size()) {
        const bool takeRow = u == whole.unreadable.size() ||
                             (r < whole.rows.size() && whole.rows[r].line < whole.unreadable[u]);
        const qint64 line = takeRow ? whole.rows[r++].line : whole.unreadable[u++];
        FUZZ_REQUIRE(line > previous && line <= lines);
        previous = line;
    }
    for (const ScoreRow &row : whole.rows) {
        FUZZ_REQUIRE(row.date.isValid());
        FUZZ_REQUIRE(std::isfinite(row.points) && std::isfinite(row.possiblePoints));
    }
    FUZZ_REQUIRE(summary.totals().runs == qint64(whole.rows.size()));
    FUZZ_REQUIRE(series.runs() <= qint64(whole.rows.size()));
    const QString text = summary.text(QStringLiteral("Bilanz.txt"));
    FUZZ_REQUIRE(text.startsWith(QStringLiteral("Bilanz.txt: ")));
    return 0;
}
