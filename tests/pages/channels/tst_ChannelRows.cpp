// Pasted channel rows read their values as the imports do: the same value
// gets the same verdict, and a refusal says why.
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "pages/channels/ChannelRows.h"

#include <QtTest>

using namespace k900;

namespace {

// The catalogue's verdict on a value of the first channel's setting: empty
// when it is stored.
std::string CatalogueVerdict(CRadioImage& image, const std::string& key, const std::string& value)
{
    // For key "rx" the name is "groups[0].channels[0].rx". SettingsOfPart may return more settings
    // than this one, so only an exact name match is written.
    const std::string name = "groups[0].channels[0]." + key;
    for (const Setting& s : SettingsOfPart(image, name))
        if (s.name == name) return s.write(image, value);
    // A key the catalogue lacks gives a non-empty text. It then counts as a refusal, so the
    // agreement check fails instead of passing.
    return "no setting " + name;
}

}  // namespace

class TestChannelRows : public QObject {
    Q_OBJECT
private slots:
    void pastedValuesAreReadAsImportsReadThem_data()
    {
        QTest::addColumn<int>("column");   // a cell of RowCells
        QTest::addColumn<QString>("key");  // the catalogue's field
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        // Columns are offsets from kColRxFreq because RowCells starts at the RX frequency. So rx
        // is 0, and cells[0] is that cell.
        const int rx = kColRxFreq - kColRxFreq, rxTone = kColRxTone - kColRxFreq, tx = kColTxFreq - kColRxFreq;
        QTest::newRow("on a step") << rx << "rx" << "146.52" << "";
        QTest::newRow("off every step")
            << rx << "rx" << "146.5213" << "the RX frequency 146.5213 is on none of the 2.5, 3.125, 5 and 6.25 kHz steps.";
        QTest::newRow("outside the band") << tx << "tx" << "500" << "the TX frequency 500 is outside 136~174 MHz.";
        QTest::newRow("not a number") << rx << "rx" << "14x.5" << "the RX frequency \"14x.5\" is not a frequency in MHz.";
        // Six decimals are refused with the same text as a non-number, even though the value lies
        // on a step.
        QTest::newRow("six decimals") << rx << "rx" << "146.520000"
                                      << "the RX frequency \"146.520000\" is not a frequency in MHz.";
        QTest::newRow("tone as the CSV has it") << rxTone << "rx_tone" << "67.0" << "";
        QTest::newRow("tone as the cell shows it") << rxTone << "rx_tone" << "CTCSS: 67.0" << "";
        QTest::newRow("inverted DCS") << rxTone << "rx_tone" << "D023I" << "";
        QTest::newRow("inverted DCS as the cell shows it") << rxTone << "rx_tone" << "IDCS: 023" << "";
        QTest::newRow("user tone slot") << rxTone << "rx_tone" << "USER-C3" << "";
        QTest::newRow("no tone of the list")
            << rxTone << "rx_tone" << "67.1" << "the RX sub-audio 67.1 is not a tone of the list.";
    }
    void pastedValuesAreReadAsImportsReadThem()
    {
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        CRadioImage image;
        MakeNewConfiguration(image, kQV30DB);
        RowCells cells;
        // Every row gets a valid RX frequency, so tone and TX values are judged on a programmed
        // channel. For the rx rows the next line overwrites it.
        cells[0] = "146.52000";
        cells[static_cast<std::size_t>(column)] = value.toStdString();
        const ChannelRowValues row = ParseChannelRow(image, cells);
        QCOMPARE(QString::fromStdString(row.refusal), refusal);

        // The catalogue, which the CSV and JSON imports write through, agrees.
        CRadioImage withChannel;
        withChannel.CopyIn(image.ImageData(), 0, 0, kImageSize);
        // The catalogue is asked on a copy whose first channel already holds 146.52 MHz, matching
        // the pasted row's frequency.
        withChannel.WriteFrequency(0, 0, true, "14652000");
        // Only whether each path refuses is compared, not the wording of the refusal.
        QCOMPARE(CatalogueVerdict(withChannel, key.toStdString(), value.toStdString()).empty(), refusal.isEmpty());
        if (!refusal.isEmpty()) return;

        // And stores the same bytes.
        StoreChannelRow(image, 0, 0, row, 0);
        CRadioImage imported;
        // imported is a copy of the image after the row was stored, and the catalogue then writes
        // the same value into it. Equal bytes show that both paths store the same thing.
        imported.CopyIn(image.ImageData(), 0, 0, kImageSize);
        QVERIFY(CatalogueVerdict(imported, key.toStdString(), value.toStdString()).empty());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(imported.ImageData()), kImageSize),
                 QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize));
    }
};

QTEST_GUILESS_MAIN(TestChannelRows)
#include "tst_ChannelRows.moc"
