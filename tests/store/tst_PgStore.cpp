// The shared store on a real PostgreSQL server: its schema and migrations,
// addresses and passwords, sessions kept once, jobs taken by one bench at a
// time and given back when a lease runs out, radios and their histories, and
// the outbox that holds records while the server is away.
#include "tests/fixtures/PgTestServer.h"

#include "store/Outbox.h"
#include "store/PgStore.h"
#include "store/Sha256.h"

#include <QtTest>

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <thread>

using namespace k900;

namespace {

SessionRecord Session(const std::string& id, const std::string& operation, std::vector<std::uint8_t> bytes,
                      std::int64_t job = 0, const std::string& take = {})
{
    SessionRecord r;
    r.id = id;
    r.bench = "bench-a";
    r.operatorName = "ann";
    r.jobId = job;
    r.jobTake = take;
    r.entry.time = 1765600000;
    r.entry.port = "/dev/ttyUSB0";
    r.entry.operation = operation;
    r.entry.model = "QV30DB";
    r.entry.firmware = "1.19";
    r.entry.result = "ok";
    if (!bytes.empty()) r.entry.sha256 = Sha256Hex(bytes.data(), bytes.size());
    r.bytes = std::move(bytes);
    return r;
}

std::vector<std::uint8_t> Image(std::uint8_t fill)
{
    std::vector<std::uint8_t> bytes(9600, fill);
    bytes[1] = 1;   // QV30DB
    return bytes;
}

}  // namespace

class TestPgStore : public QObject {
    Q_OBJECT

    test::CPgTestServer m_server;
    std::unique_ptr<CPgStore> m_paged;
    int m_databases = 0;

    // A new database with the schema, and a store on it.
    std::unique_ptr<CPgStore> Fresh(std::string* address = nullptr)
    {
        const QString db = m_server.NewDatabase(QString("k900_pgstore_%1").arg(++m_databases));
        if (db.isEmpty()) {
            qWarning("%s", qPrintable(m_server.Why()));
            return nullptr;
        }
        StoreFailure failure;
        std::string error;
        auto store = CPgStore::Open(db.toStdString(), failure, error, true);
        if (!store || store->Init(failure, error) != KnownSchemaVersion()) {
            qWarning("%s", error.c_str());
            return nullptr;
        }
        if (address) *address = db.toStdString();
        return store;
    }

private slots:
    void initTestCase()
    {
        if (!m_server.Ready()) QSKIP(qPrintable(m_server.Why()));
    }

    // init makes the schema once (again: nothing to do); a store of a newer
    // schema is refused by Open and by Init; one without tables asks for init.
    void schemaIsMigratedOnceAndANewerOneIsRefused()
    {
        std::string address;
        auto store = Fresh(&address);
        QVERIFY(store);
        StoreFailure failure;
        std::string error;
        QCOMPARE(store->Init(failure, error), KnownSchemaVersion());
        QVERIFY(CPgStore::Open(address, failure, error));

        const QString empty = m_server.NewDatabase("k900_pgstore_empty");
        QVERIFY(!CPgStore::Open(empty.toStdString(), failure, error));
        QCOMPARE(failure, StoreFailure::NotInitialised);
        QVERIFY(QString::fromStdString(error).contains("k900 store init"));

        QVERIFY(store->Execute("INSERT INTO k900_schema (version) VALUES (" + std::to_string(KnownSchemaVersion() + 1) + ")", error));
        QVERIFY(!CPgStore::Open(address, failure, error));
        QCOMPARE(failure, StoreFailure::SchemaNewer);
        QVERIFY2(QString::fromStdString(error).contains("newer program"), error.c_str());
        QCOMPARE(store->Init(failure, error), -1);
        QCOMPARE(failure, StoreFailure::SchemaNewer);
    }

    // A password never comes from the address; it comes from libpq's own
    // sources (PGPASSWORD, ~/.pgpass), and a wrong or missing one is told
    // apart from a server that is not there.
    void addressesAndPasswords()
    {
        StoreFailure failure;
        std::string error;
        const std::string server = m_server.Connection().toStdString();
        for (const std::string& bad : {std::string("postgresql://k900:secret@localhost/k900"),
                                       server + " dbname=postgres password=secret", std::string("host='unclosed")}) {
            QVERIFY(!CPgStore::Open(bad, failure, error));
            QCOMPARE(failure, StoreFailure::BadAddress);
            QVERIFY2(error.find("secret") == std::string::npos, error.c_str());
        }
        QVERIFY(!CPgStore::Open("host=" + m_server.SocketFolder().toStdString() + "/nothing port=1 user=k900", failure, error));
        QCOMPARE(failure, StoreFailure::Unreachable);

        QVERIFY(m_server.Sql(m_server.Connection() + " dbname=postgres",
                             "DROP ROLE IF EXISTS k900_guard; CREATE ROLE k900_guard LOGIN PASSWORD 'right horse'"));
        const std::string guarded = server;
        const std::string asGuard = guarded.substr(0, guarded.rfind("user=")) + "user=k900_guard dbname=postgres";
        qunsetenv("PGPASSWORD");
        qputenv("PGPASSFILE", QByteArray(QDir::tempPath().toUtf8() + "/k900-no-such-pgpass"));
        QVERIFY(!CPgStore::Open(asGuard, failure, error));
        QCOMPARE(failure, StoreFailure::PasswordRefused);
        qputenv("PGPASSWORD", "wrong");
        QVERIFY(!CPgStore::Open(asGuard, failure, error));
        QCOMPARE(failure, StoreFailure::PasswordRefused);
        QVERIFY2(error.find("wrong") == std::string::npos, error.c_str());
        qunsetenv("PGPASSWORD");
        // ~/.pgpass (here through PGPASSFILE): the store then answers (no schema there).
        QTemporaryDir home;
        const QString pgpass = home.filePath("pgpass");
        QFile file(pgpass);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:k900_guard:right horse\n");
        file.close();
        QFile::setPermissions(pgpass, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("PGPASSFILE", pgpass.toUtf8());
        QVERIFY(!CPgStore::Open(asGuard, failure, error));
        QCOMPARE(failure, StoreFailure::NotInitialised);
        qunsetenv("PGPASSFILE");
    }

    // A session sent twice is kept once; its image is stored once by its
    // hash; the ledger gives back what was recorded.
    void sessionsAreKeptOnceByTheirId()
    {
        auto store = Fresh();
        QVERIFY(store);
        SessionRecord read = Session("a1", "read", Image(7));
        read.entry.details = {"option2.ptt_id"};
        read.entry.unit = {{"option2.ptt_id", "101"}};
        read.entry.unitLine = 2;
        QCOMPARE(store->Record(read), std::string());
        QCOMPARE(store->Record(read), std::string());
        QCOMPARE(store->Record(Session("a2", "write", Image(7))), std::string());
        std::vector<LedgerEntry> entries;
        int skipped = 0;
        std::string error;
        QVERIFY(store->ReadLedger({}, entries, skipped, error));
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[0].operation, std::string("read"));
        QCOMPARE(entries[0].sha256, read.entry.sha256);
        QCOMPARE(entries[0].details, read.entry.details);
        QCOMPARE(entries[0].unit, read.entry.unit);
        QCOMPARE(entries[0].unitLine, 2);
        QCOMPARE(entries[0].time, read.entry.time);
        QCOMPARE(entries[0].port, std::string("bench-a:/dev/ttyUSB0"));
        QVERIFY(store->Execute("DO $$ BEGIN IF (SELECT count(*) FROM images) <> 1 THEN RAISE 'images'; END IF; END $$",
                               error));
    }

    // References keep every version; the same bytes again are the same version.
    void referencesKeepEveryVersion()
    {
        auto store = Fresh();
        QVERIFY(store);
        std::string error;
        QCOMPARE(store->AddReference("fleet", "QV30DB", Image(1), error), 1);
        QCOMPARE(store->AddReference("fleet", "QV30DB", Image(1), error), 1);
        QCOMPARE(store->AddReference("fleet", "QV30DB", Image(2), error), 2);
        ReferenceInfo info;
        std::vector<std::uint8_t> bytes;
        QVERIFY(store->FindReference("fleet", info, bytes, error));
        QCOMPARE(info.version, 2);
        QVERIFY(bytes == Image(2));
        QVERIFY(!store->FindReference("other", info, bytes, error));
    }

    // Two benches at once never take the same job; a radio's own job comes
    // before one for the next radio; a job of another model is not taken; a
    // job whose lease runs out goes back to the queue and its session is
    // recorded as interrupted; the verify that ends a job registers the
    // radio with the job's unit values, and its history numbers its
    // configurations for a restore.
    void jobsAreTakenOnceAndLeasesRunOut()
    {
        std::string address;
        auto store = Fresh(&address);
        QVERIFY(store);
        std::string error;
        QCOMPARE(store->AddReference("fleet", "QV30DB", Image(1), error), 1);
        ReferenceInfo ref;
        std::vector<std::uint8_t> bytes;
        QVERIFY(store->FindReference("fleet", ref, bytes, error));
        const int jobs = 20;
        for (int i = 0; i < jobs; ++i)
            QVERIFY(store->AddJob(ref.id, "", 0, {{"option2.ptt_id", std::to_string(100 + i)}}, i + 2, "", error));
        QVERIFY(store->AddJob(ref.id, "", 0, {}, 0, "bench-z", error));   // another bench's

        // Four benches, each on its own connection, take until none is left.
        std::vector<std::vector<std::int64_t>> taken(4);
        std::vector<std::thread> benches;
        for (int b = 0; b < 4; ++b)
            benches.emplace_back([&, b] {
                StoreFailure failure;
                std::string why;
                auto bench = CPgStore::Open(address, failure, why);
                TakenJob job;
                while (bench && bench->TakeJob("bench-" + std::to_string(b), "p", 0, "QV30DB", 60, job, why))
                    taken[b].push_back(job.id);
            });
        for (std::thread& t : benches) t.join();
        std::set<std::int64_t> all;
        std::size_t count = 0;
        for (const auto& list : taken) {
            all.insert(list.begin(), list.end());
            count += list.size();
        }
        QCOMPARE(count, std::size_t(jobs));
        QCOMPARE(all.size(), std::size_t(jobs));

        // A radio's own job first; none for a radio of another model.
        QVERIFY(store->AddJob(ref.id, "", 0, {{"option2.ptt_id", "7"}}, 0, "", error));
        const std::int64_t radio = store->AddRadio({{"option2.ptt_id", "55"}}, "QV30DB", error);
        QVERIFY(radio > 0);
        const std::int64_t own = store->AddJob(ref.id, "", radio, {{"option2.ptt_id", "55"}}, 0, "", error);
        TakenJob job;
        QVERIFY(!store->TakeJob("bench-x", "p", radio, "QU30DB", 1, job, error));
        QVERIFY(error.empty());
        QCOMPARE(store->IdentifyRadio({{"option1.emergency_id", "3"}, {"option2.ptt_id", "55"}}, error), radio);
        QCOMPARE(store->IdentifyRadio({{"option2.ptt_id", "56"}}, error), std::int64_t(0));
        QVERIFY(store->TakeJob("bench-x", "/dev/p1", radio, "QV30DB", 1, job, error));
        QCOMPARE(job.id, own);
        QVERIFY(job.image == Image(1));

        // bench-x goes quiet: its lease runs out; the job is taken again and
        // the ledger shows the interrupted session.
        QTest::qWait(2100);
        TakenJob again;
        QVERIFY(store->TakeJob("bench-y", "/dev/p2", radio, "QV30DB", 60, again, error));
        QCOMPARE(again.id, own);
        QVERIFY(!store->RenewLease(job, 60, error));
        std::vector<HistoryEntry> history;
        QVERIFY(store->RadioHistory(radio, history, error));
        QCOMPARE(history.size(), std::size_t(1));
        QCOMPARE(history[0].entry.result, std::string("interrupted"));
        QCOMPARE(history[0].bench, std::string("bench-x"));
        QCOMPARE(history[0].jobId, own);

        // bench-y writes and verifies: the job is done; a late record of the
        // quiet bench's changes nothing.
        QCOMPARE(store->Record(Session("w1", "write", Image(9), again.id, again.take)), std::string());
        SessionRecord verify = Session("v1", "verify", Image(9), again.id, again.take);
        verify.jobState = "done";
        QCOMPARE(store->Record(verify), std::string());
        SessionRecord late = Session("v0", "verify", Image(9), job.id, job.take);
        late.jobState = "failed";
        QCOMPARE(store->Record(late), std::string());
        std::vector<JobInfo> list;
        QVERIFY(store->ListJobs(list, error));
        const auto done = std::find_if(list.begin(), list.end(), [&](const JobInfo& j) { return j.id == own; });
        QCOMPARE(done->state, std::string("done"));
        QCOMPARE(done->takenBy, std::string("bench-y"));

        // A next-radio job's first good write registers the radio.
        TakenJob next;
        QVERIFY(store->TakeJob("bench-y", "/dev/p2", 0, "QV30DB", 60, next, error));
        QCOMPARE(next.unit, (UnitPairs{{"option2.ptt_id", "7"}}));
        QCOMPARE(store->Record(Session("w2", "write", Image(3), next.id, next.take)), std::string());
        const std::int64_t fresh = store->IdentifyRadio({{"option2.ptt_id", "7"}}, error);
        QVERIFY(fresh > 0);
        QCOMPARE(store->Record(Session("w3", "write", Image(4), 0)), std::string());
        SessionRecord other = Session("w4", "write", Image(4), 0);
        other.radioId = fresh;
        QCOMPARE(store->Record(other), std::string());
        QVERIFY(store->RadioHistory(fresh, history = {}, error));
        QCOMPARE(history.size(), std::size_t(2));
        QCOMPARE(history[0].version, 1);
        QCOMPARE(history[1].version, 2);
        std::string sha;
        QVERIFY(store->RadioVersion(fresh, 1, bytes, sha, error) == Lookup::Found);
        QVERIFY(bytes == Image(3));
        QVERIFY(store->RadioVersion(fresh, 3, bytes, sha, error) == Lookup::Missing);
    }

    // Long lists come a page at a time, or as far as a search on unit values
    // (a piece of "name=value", in any case, no wildcards) finds, with the
    // counts of all and of those matching; a page past the end is empty.
    void listsComeInPagesAndSearches_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("matching");
        QTest::addColumn<QList<int>>("firstAndLast");   // unit values of the rows shown; empty: none
        QTest::newRow("first page") << 100 << 0 << "" << 250 << QList<int>{1000, 1099};
        QTest::newRow("last page") << 100 << 200 << "" << 250 << QList<int>{1200, 1249};
        QTest::newRow("past the end") << 100 << 300 << "" << 250 << QList<int>{};
        QTest::newRow("all") << 0 << 0 << "" << 250 << QList<int>{1000, 1249};
        QTest::newRow("search, any case") << 100 << 0 << "PTT_ID=117" << 10 << QList<int>{1170, 1179};
        QTest::newRow("search, second page") << 5 << 5 << "id=117" << 10 << QList<int>{1175, 1179};
        QTest::newRow("a wildcard is a character") << 100 << 0 << "id=1_0" << 0 << QList<int>{};
        QTest::newRow("no match") << 100 << 0 << "emergency" << 0 << QList<int>{};
    }
    void listsComeInPagesAndSearches()
    {
        QFETCH(int, limit);
        QFETCH(int, offset);
        QFETCH(QString, search);
        QFETCH(int, matching);
        QFETCH(QList<int>, firstAndLast);
        std::unique_ptr<CPgStore>& store = m_paged;   // made by the first row, for all
        std::string error;
        if (!store) {
            store = Fresh();
            QVERIFY(store);
            QCOMPARE(store->AddReference("fleet", "QV30DB", Image(1), error), 1);
            ReferenceInfo ref;
            std::vector<std::uint8_t> bytes;
            QVERIFY(store->FindReference("fleet", ref, bytes, error));
            // 250 radios and a job for each, by the same unit values; one job taken.
            for (int i = 1000; i < 1250; ++i) {
                const UnitPairs unit{{"option2.ptt_id", std::to_string(i)}};
                QVERIFY2(store->AddRadio(unit, "QV30DB", error) > 0, error.c_str());
                QVERIFY2(store->AddJob(ref.id, "", 0, unit, i, "", error) > 0, error.c_str());
            }
            TakenJob taken;
            QVERIFY(store->TakeJob("east", "/dev/ttyUSB0", 0, "QV30DB", 60, taken, error));
        }
        const ListPage page{limit, offset, search.toStdString()};
        const auto unitOf = [](const UnitPairs& unit) { return unit.empty() ? -1 : std::stoi(unit[0].second); };

        std::vector<RadioInfo> radios;
        ListCounts counts;
        QVERIFY2(store->ListRadios(page, radios, counts, error), error.c_str());
        QCOMPARE(counts.all, 250);
        QCOMPARE(counts.matching, matching);
        QList<int> shown;
        if (!radios.empty()) shown = {unitOf(radios.front().unit), unitOf(radios.back().unit)};
        QCOMPARE(shown, firstAndLast);
        for (std::size_t i = 1; i < radios.size(); ++i) QVERIFY(radios[i - 1].id < radios[i].id);

        std::vector<JobInfo> jobs;
        QVERIFY2(store->ListJobs(page, jobs, counts, error), error.c_str());
        QCOMPARE(counts.all, 250);
        QCOMPARE(counts.matching, matching);
        QCOMPARE(counts.pending, 249);
        shown.clear();
        if (!jobs.empty()) shown = {unitOf(jobs.front().unit), unitOf(jobs.back().unit)};
        QCOMPARE(shown, firstAndLast);
    }

    // While the server is away the records wait in a private outbox; when it
    // is back they reach it, each once.
    void theOutboxHoldsRecordsWhileTheServerIsAway()
    {
        if (m_server.SocketFolder().isEmpty()) QSKIP("the server's folder is not known: it cannot be stopped");
        std::string address;
        auto opened = Fresh(&address);
        QVERIFY(opened);
        std::shared_ptr<CPgStore> store(std::move(opened));
        QTemporaryDir dir;
        const std::filesystem::path folder = dir.filePath("outbox").toStdString();
        CBufferedStore outbox(store, folder);
        std::vector<std::string> news;
        outbox.onNews = [&news](const std::string& text) { news.push_back(text); };
        QCOMPARE(outbox.Record(Session("b1", "read", Image(5))), std::string());

        QVERIFY(m_server.Stop());
        QCOMPARE(outbox.Record(Session("b2", "write", Image(6))), std::string());
        QCOMPARE(outbox.Record(Session("b3", "verify", Image(6))), std::string());
        QCOMPARE(news.size(), std::size_t(1));
        struct stat st {};
        QCOMPARE(::stat(folder.c_str(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QCOMPARE(::stat((folder / "b2.json").c_str(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QVERIFY(m_server.Start());

        QCOMPARE(outbox.Flush(), 0);
        QCOMPARE(outbox.Flush(), 0);
        std::vector<LedgerEntry> entries;
        int skipped = 0;
        std::string error;
        QVERIFY(store->ReadLedger({}, entries, skipped, error));
        QCOMPARE(entries.size(), std::size_t(3));
        QCOMPARE(entries[1].operation, std::string("write"));
        QCOMPARE(news.size(), std::size_t(2));
    }
};

QTEST_GUILESS_MAIN(TestPgStore)
#include "tst_PgStore.moc"
