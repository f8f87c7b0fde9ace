// Backups and traces of the sessions: what is kept, for how long, and that a
// folder that cannot take them never harms a session.
#include "link/PrivateFolder.h"
#include "store/AtomicFile.h"
#include "store/BackgroundStore.h"
#include "store/Ledger.h"
#include "store/Retention.h"
#include "store/SessionRecorder.h"
#include "store/Sha256.h"
#include "tests/link/HostileLine.h"
#include "tests/link/ScriptedLine.h"

#include <QtTest>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

using namespace k900;
using k900::test::CScriptedLine;
namespace fs = std::filesystem;

namespace {

constexpr std::time_t kNow = 1796000000;   // 2026-11-30

std::vector<std::uint8_t> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<LedgerEntry> Ledger(const fs::path& dir)
{
    std::vector<LedgerEntry> entries;
    int skipped = 0;
    std::string error;
    ReadLedger(dir / "ledger.jsonl", {}, entries, skipped, error);
    return entries;
}

void Touch(const fs::path& path)
{
    std::ofstream(path) << "x";
}

// A session line with a recorder attached whose folders are in dir.
struct Recorded {
    explicit Recorded(const fs::path& dir, bool backups = true)
        : line(image),
          recorder({backups, dir / "backups", dir / "traces", {}, "/dev/test", true, dir / "ledger.jsonl", {}, {},
                    {}},
                   [this] { return line.now; },
                   [] { return kNow; })
    {
        test::MakeTestConfiguration(image, kQV30DB, 16, 4);
        line.radio.MakeNew(kQV30DB, 0x19);
        line.session.SetObserver(&recorder);
        recorder.onProblem = [this](const std::string& text) { problems.push_back(text); };
    }
    CRadioImage image;
    CScriptedLine line;
    CSessionRecorder recorder;
    std::vector<std::string> problems;
};

}  // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Each session kind leaves one backup named for the model, the time and
    // the kind, holding exactly the bytes that came in or went out, and one
    // ledger line naming the radio and the hash of those bytes.
    void everySessionLeavesItsBackup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("read") << 0 << "QV30DB-" + QString::fromStdString(TimeStamp(kNow)) + "-read.qvd";
        QTest::newRow("write") << 1 << "QV30DB-" + QString::fromStdString(TimeStamp(kNow)) + "-write.qvd";
        QTest::newRow("alignment read") << 2 << "QV30NA-" + QString::fromStdString(TimeStamp(kNow)) + "-align-read.qva";
        QTest::newRow("alignment write") << 3 << "QV30NA-" + QString::fromStdString(TimeStamp(kNow)) + "-align-write.qva";
    }
    void everySessionLeavesItsBackup()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        const fs::path dir = m_dir->path().toStdString();
        Recorded r(dir);
        if (kind >= 2) {
            r.line.radio.MakeNew(kQV30NA, 0x21);
            r.image.radioModel = kQV30NA;
            r.image.radioFirmware = 0x21;
            r.image.alignment.fill(0x33);
        }
        bool started = false;
        switch (kind) {
        case 0: started = r.line.session.StartRead(); break;
        case 1: started = r.line.session.StartWrite(); break;
        case 2: started = r.line.session.StartAlignmentRead(); break;
        case 3: started = r.line.session.StartAlignmentWrite(); break;
        }
        QVERIFY(started);
        r.line.Run();
        QVERIFY(r.problems.empty());
        QCOMPARE(Names(dir / "backups"), std::vector<std::string>{name.toStdString()});
        const auto bytes = FileBytes(dir / "backups" / name.toStdString());
        const std::uint8_t* radio = r.line.radio.memory.data();
        switch (kind) {
        case 0:   // what the radio holds, as it came in
        case 1:   // what was sent: the program's image
            QVERIFY(std::equal(bytes.begin(), bytes.end(), r.image.ImageData()));
            QCOMPARE(int(bytes.size()), kImageSize);
            break;
        case 2:
        case 3:
            QVERIFY(std::equal(bytes.begin(), bytes.end(), radio + kImageSize));
            QCOMPARE(int(bytes.size()), kAlignmentSize);
            break;
        }
        QCOMPARE(Names(dir / "traces").size(), std::size_t(1));
        const std::vector<LedgerEntry> ledger = Ledger(dir);
        QCOMPARE(ledger.size(), std::size_t(1));
        const char* ops[] = {"read", "write", "align-read", "align-write"};
        QCOMPARE(ledger[0].operation, std::string(ops[kind]));
        QCOMPARE(ledger[0].port, std::string("/dev/test"));
        QCOMPARE(ledger[0].time, kNow);
        QCOMPARE(ledger[0].model, std::string(kind >= 2 ? "QV30NA" : "QV30DB"));
        QCOMPARE(ledger[0].firmware, std::string(kind >= 2 ? "1.21" : "1.19"));
        QCOMPARE(ledger[0].sha256, Sha256Hex(bytes.data(), bytes.size()));
        QCOMPARE(ledger[0].result, std::string("ok"));
        QCOMPARE(ledger[0].unitLine, 0);
    }

    // A verify or audit holds its read's line back until it has compared;
    // the unit row set for a radio goes into its lines.
    void heldLedgerLineWaitsForTheComparison()
    {
        const fs::path dir = m_dir->path().toStdString();
        Recorded r(dir);
        r.recorder.SetUnit(3, {{"option1.emergency_id", "101"}});
        r.recorder.HoldNextEntry();
        QVERIFY(r.line.session.StartRead());
        r.line.Run();
        QVERIFY(Ledger(dir).empty());
        std::optional<LedgerEntry> held = r.recorder.TakeHeldEntry();
        QVERIFY(held);
        QVERIFY(!r.recorder.TakeHeldEntry());
        held->operation = "audit";
        r.recorder.AddToLedger(*held);
        const std::vector<LedgerEntry> ledger = Ledger(dir);
        QCOMPARE(ledger.size(), std::size_t(1));
        QCOMPARE(ledger[0].operation, std::string("audit"));
        QCOMPARE(ledger[0].unitLine, 3);
        QCOMPARE(ledger[0].unit, (std::vector<std::pair<std::string, std::string>>{{"option1.emergency_id", "101"}}));
        // The next session is written at once again.
        QVERIFY(r.line.session.StartRead());
        r.line.Run();
        QCOMPARE(Ledger(dir).size(), std::size_t(2));
    }

    void noBackupWhenAskedOrWhenNothingCameIn()
    {
        const fs::path dir = m_dir->path().toStdString();
        {
            Recorded r(dir / "off", false);
            QVERIFY(r.line.session.StartRead());
            r.line.Run();
            QVERIFY(Names(dir / "off" / "backups").empty());
        }
        Recorded r(dir / "failed");
        r.line.radio.faults.silent = true;
        QVERIFY(r.line.session.StartRead());
        r.line.Run();
        QCOMPARE(r.line.outcome, SessionOutcome::Failed);
        QVERIFY(Names(dir / "failed" / "backups").empty());
        QCOMPARE(Names(dir / "failed" / "traces").size(), std::size_t(1));   // the trace shows why
        // Nothing answered: no radio was reached, and the ledger has no line.
        QVERIFY(Ledger(dir / "failed").empty());
        r.line.radio.faults.silent = false;
        r.line.radio.faults.unplugAfter = 20;   // one that answers, then fails
        QVERIFY(r.line.session.StartRead());
        r.line.Run();
        const std::vector<LedgerEntry> ledger = Ledger(dir / "failed");
        QCOMPARE(ledger.size(), std::size_t(1));
        QCOMPARE(ledger[0].result, std::string("failed"));
        QVERIFY(ledger[0].sha256.empty());
    }

    // Backups and traces hold the whole configuration with its power-on
    // password: 0600 whatever the umask.
    void backupsAndTracesAreTheUsersAlone()
    {
        const fs::path dir = m_dir->path().toStdString();
        const mode_t umask = ::umask(0);
        Recorded r(dir);
        QVERIFY(r.line.session.StartRead());
        r.line.Run();
        ::umask(umask);
        QVERIFY(r.problems.empty());
        for (const char* folder : {"backups", "traces"})
            for (const std::string& name : Names(dir / folder))
                QCOMPARE(fs::status(dir / folder / name).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }

    // Where and how the atomic writer writes: a bare name in the working
    // folder, through a link to its target, straight into a device or FIFO,
    // with the rights asked for.
    void atomicWritesGoWhereAsked_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("mode");     // FileMode
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("rights");   // of the file written; -1: not looked at
        QTest::newRow("bare name") << "bare" << int(FileMode::Private) << 022 << 0600;
        QTest::newRow("private under umask 0") << "new" << int(FileMode::Private) << 0 << 0600;
        QTest::newRow("new, as the umask says") << "new" << int(FileMode::AsBefore) << 027 << 0640;
        QTest::newRow("replaced, keeps its rights") << "old 0604" << int(FileMode::AsBefore) << 077 << 0604;
        QTest::newRow("through a link") << "link" << int(FileMode::AsBefore) << 022 << 0644;
        QTest::newRow("through a link to a new name") << "dangling link" << int(FileMode::AsBefore) << 022 << 0644;
        QTest::newRow("character device") << "/dev/null" << int(FileMode::Private) << 022 << -1;
        QTest::newRow("fifo") << "fifo" << int(FileMode::Private) << 022 << -1;
    }
    void atomicWritesGoWhereAsked()
    {
        QFETCH(QString, what);
        QFETCH(int, mode);
        QFETCH(int, umask);
        QFETCH(int, rights);
        const fs::path dir = m_dir->path().toStdString();
        const std::string text = "the bytes\n";
        fs::path path = dir / "out.txt";
        fs::path written = path;   // where the bytes must land
        if (what == "bare") {
            path = "out.txt";
            fs::current_path(dir);
        } else if (what.startsWith("old")) {
            Touch(path);
            fs::permissions(path, static_cast<fs::perms>(0604));
        } else if (what == "link") {
            Touch(dir / "target.txt");
            fs::create_symlink("target.txt", path);
            written = dir / "target.txt";
        } else if (what == "dangling link") {
            fs::create_directory(dir / "sub");
            fs::create_symlink("sub/target.txt", path);
            written = dir / "sub" / "target.txt";
        } else if (what == "/dev/null") {
            path = written = "/dev/null";
        }
        std::thread reader;
        std::string read;
        if (what == "fifo") {
            QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
            reader = std::thread([&] {
                std::ifstream in(path);
                read.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            });
        }
        const mode_t before = ::umask(static_cast<mode_t>(umask));
        const std::string error = WriteFileAtomically(path, text.data(), text.size(), static_cast<FileMode>(mode));
        ::umask(before);
        if (what == "bare") fs::current_path(fs::temp_directory_path());
        if (reader.joinable()) reader.join();
        QVERIFY2(error.empty(), error.c_str());
        if (what == "fifo") {
            QCOMPARE(read, text);
            QVERIFY(fs::is_fifo(path));   // not replaced by a file
        } else if (what != "/dev/null") {
            const auto bytes = FileBytes(written);
            QCOMPARE(std::string(bytes.begin(), bytes.end()), text);
        }
        if (what.contains("link")) QVERIFY(fs::is_symlink(path));   // the link stays
        if (what == "/dev/null") QVERIFY(fs::is_character_file("/dev/null"));
        if (rights >= 0) QCOMPARE(int(fs::status(written).permissions()), rights);
        // No file of ours is left beside it.
        for (const std::string& name : Names(dir))
            QVERIFY2(name.find(".k900-") == std::string::npos, name.c_str());
    }

    void sameFileIsFoundThroughLinks()
    {
        const fs::path dir = m_dir->path().toStdString();
        Touch(dir / "a.qvd");
        fs::create_symlink("a.qvd", dir / "link.qvd");
        QVERIFY(SameFile(dir / "a.qvd", dir / "link.qvd"));
        QVERIFY(SameFile(dir / "new.csv", dir / "." / "new.csv"));   // neither exists yet
        Touch(dir / "b.qvd");
        QVERIFY(!SameFile(dir / "a.qvd", dir / "b.qvd"));
        QVERIFY(!SameFile(dir / "a.qvd", dir / "new.csv"));
        QVERIFY(CheckWritable(dir / "missing" / "x.qvd").find("missing/x.qvd: No such file") != std::string::npos);
        QVERIFY(CheckWritable(dir / "x.qvd").empty());
        QVERIFY(!CheckWritable(dir).empty());   // a folder is no file
    }

    // The trace shows each frame with its time and direction, the time-out
    // of the answer that was lost and the frame sent again.
    void traceShowsTimeoutAndRetry()
    {
        const fs::path dir = m_dir->path().toStdString();
        Recorded r(dir);
        r.line.radio.faults.drop = {3};
        QVERIFY(r.line.session.StartRead());
        r.line.Run();
        QCOMPARE(r.line.outcome, SessionOutcome::ReadDone);
        const std::string text = r.recorder.TraceText();
        QVERIFY(text.rfind("# k900 trace: read, /dev/test, ", 0) == 0);
        QVERIFY(text.find("       0 > C9 00 09 02 80 00 9F 00 00 21 BC\n") != std::string::npos);
        const auto timeout = text.find("! time-out 1, sending again\n");
        QVERIFY(timeout != std::string::npos);
        // The lost exchange was the third request (32..63); after the
        // time-out the session steps back to the second and goes on.
        const std::string after = text.substr(timeout);
        QVERIFY(after.find("> C9 00 09 02 00 00 1F 00 00 21 BC") != std::string::npos);
        QVERIFY(text.find("! end: read\n") != std::string::npos);
        QCOMPARE(FileBytes(r.recorder.TraceFile()).size(), text.size());
    }

    // A trace read back gives the radio's answers frame by frame; a radio
    // that answers from it makes a session end as the traced one did.
    void replayingATraceReproducesTheSession()
    {
        const fs::path dir = m_dir->path().toStdString();
        Recorded traced(dir / "field");
        traced.line.radio.faults.drop = {40, 41, 42, 43, 44, 45, 46, 47};
        QVERIFY(traced.line.session.StartRead());
        traced.line.Run();
        QCOMPARE(traced.line.outcome, SessionOutcome::Failed);

        TracedAnswers answers;
        std::string error;
        QVERIFY(ParseTraceAnswers(traced.recorder.TraceText(), answers, error));
        Recorded replayed(dir / "here");
        replayed.line.radio.Replay(answers);
        QVERIFY(replayed.line.session.StartRead());
        replayed.line.Run();
        QCOMPARE(replayed.line.outcome, SessionOutcome::Failed);
        QCOMPARE(replayed.line.log, traced.line.log);
        QCOMPARE(replayed.line.sent.size(), traced.line.sent.size());
    }

    void malformedTracesAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << "no frame sent in this trace";
        QTest::newRow("not a trace") << "hello world\n" << "line 1: not a trace line";
        QTest::newRow("bad byte") << "0 > C9 0G BC\n" << "line 1: \"0G\" is not a byte in hex";
        // Times a delay cannot hold: once read as an answer long before its frame.
        QTest::newRow("time before the start") << "0 > C9 BC\n-5 < C9 BC\n" << "line 2: time out of range";
        QTest::newRow("time beyond a delay")
            << "-9000000000000000000 > C9 BC\n9000000000000000000 < C9 BC\n" << "line 1: time out of range";
    }
    void malformedTracesAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        TracedAnswers answers;
        std::string why;
        QVERIFY(!ParseTraceAnswers(text.toStdString(), answers, why));
        QCOMPARE(QString::fromStdString(why), error);
    }

    // The newest 100 backups are always kept; of the others those older than
    // a year go. Files of other names stay.
    void backupsKeepTheNewestHundredAndTheLastYear()
    {
        const fs::path folder = fs::path(m_dir->path().toStdString()) / "backups";
        fs::create_directories(folder);
        // 150 backups, one every five days back from now.
        for (int i = 0; i < 150; ++i)
            Touch(folder / ("QV30DA-" + TimeStamp(kNow - std::time_t(i) * 5 * 24 * 3600) + "-read.qvd"));
        // A user's own files, however much they look like ours.
        const std::vector<std::string> users = {"notes.txt", "mine.qvd", "My radio-20000101-000000.qvd",
                                                "QV30DB-20000101-000000.qvd", "QV30DB-20000101-000000-read.qvd.txt",
                                                "QV30DB-20000101-000000-readme.qvd", "X-20000101-000000-read.qvd",
                                                "QV30DB-20000101-000000-read.qva", "QV30DB-20000101-000000-x-read.qvd",
                                                "20000101-000000-read.trace"};
        for (const std::string& name : users) Touch(folder / name);
        Prune(folder, RecordKind::Backup, kBackupsAlwaysKept, kBackupMaxAgeDays, kNow);
        const auto names = Names(folder);
        // Kept: the 100 newest, and of the rest those within 365 days (i < 74).
        QCOMPARE(int(names.size()), 100 + int(users.size()));
        for (const std::string& name : users)
            QVERIFY2(std::find(names.begin(), names.end(), name) != names.end(), name.c_str());

        for (int i = 0; i < 40; ++i)
            Touch(folder / ("QU30DB-" + TimeStamp(kNow - std::time_t(i) * 24 * 3600) + "-write.qvd"));
        Prune(folder, RecordKind::Backup, kBackupsAlwaysKept, kBackupMaxAgeDays, kNow);
        // The 40 new and 60 old are the newest 100; of the other old ones, 14
        // are within the year.
        QCOMPARE(int(Names(folder).size()), 40 + 60 + 14 + int(users.size()));
    }

    // What the program names its records, and nothing else.
    void recordNames_data()
    {
        QTest::addColumn<bool>("trace");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ours");
        QTest::newRow("read") << false << "QV30DB-20261213-064000-read.qvd" << true;
        QTest::newRow("second in a second") << false << "QU30NA-20261213-064000-12-write.qvd" << true;
        QTest::newRow("alignment") << false << "QV30DA-20261213-064000-align-write.qva" << true;
        QTest::newRow("unknown model") << false << "UNKNOWN-20261213-064000-read.qvd" << true;
        QTest::newRow("user's name") << false << "My radio-20261213-064000-read.qvd" << false;
        QTest::newRow("no kind") << false << "QV30DB-20261213-064000.qvd" << false;
        QTest::newRow("wrong extension") << false << "QV30DB-20261213-064000-align-read.qvd" << false;
        QTest::newRow("short stamp") << false << "QV30DB-2026121-064000-read.qvd" << false;
        QTest::newRow("copy") << false << "QV30DB-20261213-064000-read (copy).qvd" << false;
        QTest::newRow("trace") << true << "20261213-064000-write.trace" << true;
        QTest::newRow("trace taken twice") << true << "20261213-064000-3-identify.trace" << true;
        QTest::newRow("user's trace") << true << "field 20261213-064000-write.trace" << false;
        QTest::newRow("trace of no operation") << true << "20261213-064000-notes.trace" << false;
    }
    void recordNames()
    {
        QFETCH(bool, trace);
        QFETCH(QString, name);
        QFETCH(bool, ours);
        std::string stamp;
        QCOMPARE(IsRecordName(trace ? RecordKind::Trace : RecordKind::Backup, name.toStdString(), &stamp), ours);
        if (ours) QCOMPARE(stamp, std::string("20261213-064000"));
    }

    // Backups and traces hold the whole configuration, the power-on password
    // included: their folders are the user's alone, made so, and another
    // user's folder there is refused, with why.
    void recordFoldersAreTheUsersAlone()
    {
        const fs::path dir = m_dir->path().toStdString();
        {
            const mode_t before = ::umask(0);
            Recorded r(dir / "fresh");
            QVERIFY(r.line.session.StartRead());
            r.line.Run();
            ::umask(before);
            QVERIFY(r.problems.empty());
            for (const char* folder : {"backups", "traces"}) {
                struct stat st {};
                QCOMPARE(::lstat((dir / "fresh" / folder).c_str(), &st), 0);
                QCOMPARE(st.st_mode & 07777, mode_t(0700));
            }
        }
        if (::geteuid() != 0) QSKIP("needs root to give a folder to another user");
        fs::create_directories(dir / "other" / "backups");
        fs::create_directories(dir / "other" / "elsewhere");
        fs::create_directory_symlink(dir / "other" / "elsewhere", dir / "other" / "traces");
        QCOMPARE(::chown((dir / "other" / "backups").c_str(), 65534, 65534), 0);
        QCOMPARE(::chmod((dir / "other" / "backups").c_str(), 0777), 0);
        Recorded r(dir / "other");
        QVERIFY(r.line.session.StartRead());
        r.line.Run();
        QCOMPARE(r.line.outcome, SessionOutcome::ReadDone);
        QCOMPARE(int(r.problems.size()), 2);
        QVERIFY2(QString::fromStdString(r.problems[0]).startsWith("The backup was not saved: ") &&
                     QString::fromStdString(r.problems[0]).contains("belongs to nobody"), r.problems[0].c_str());
        QVERIFY2(QString::fromStdString(r.problems[1]).contains("symbolic link"), r.problems[1].c_str());
        QVERIFY(Names(dir / "other" / "backups").empty());
        QVERIFY(Names(dir / "other" / "elsewhere").empty());
    }

    // Radios programmed at once store in the same second: each name is
    // taken when it is given, before the file is written.
    void namesAreTakenWhenGiven()
    {
        const fs::path folder = fs::path(m_dir->path().toStdString()) / "new" / "backups";
        QCOMPARE(MakePrivateFolder(folder.string()), std::string());
        const fs::path a = FreshName(folder, "QV30DB-20261213-064000", "-write.qvd");
        const fs::path b = FreshName(folder, "QV30DB-20261213-064000", "-write.qvd");
        QCOMPARE(a.filename().string(), std::string("QV30DB-20261213-064000-write.qvd"));
        QCOMPARE(b.filename().string(), std::string("QV30DB-20261213-064000-2-write.qvd"));
        QVERIFY(fs::exists(a) && fs::exists(b));
    }

    void tracesKeepTheNewestTwenty()
    {
        const fs::path dir = m_dir->path().toStdString();
        for (int i = 0; i < 25; ++i) {
            Recorded r(dir, false);
            QVERIFY(r.line.session.StartAlignmentRead());
            r.line.Run();
        }
        QCOMPARE(int(Names(dir / "traces").size()), kTracesKept);
    }

    // Folders that cannot be made or files that cannot be written are told,
    // and the session goes on to its end as if they could.
    void storageProblemsNeverHarmASession_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("folder is a file") << "file";
        QTest::newRow("disk full") << "full";
    }
    void storageProblemsNeverHarmASession()
    {
        QFETCH(QString, how);
        fs::path dir = m_dir->path().toStdString();
        if (how == "file") {
            Touch(dir / "plain");
            dir /= "plain";
        }
        Recorded r(dir);
        test::MakeTestConfiguration(r.image, kQV30DB, 16, 4);
        CRadioImage radioImage;
        test::MakeTestConfiguration(radioImage, kQV30DB, 40, 8);
        std::copy_n(radioImage.ImageData(), kImageSize, r.line.radio.memory.begin());
        rlimit before{};
        if (how == "full") {
            // Every file of more than 64 bytes hits the limit, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &before);
            rlimit small = before;
            small.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        QVERIFY(r.line.session.StartRead());
        r.line.Run();
        if (how == "full") setrlimit(RLIMIT_FSIZE, &before);
        QCOMPARE(r.line.outcome, SessionOutcome::ReadDone);
        const std::uint8_t* mine = r.image.ImageData();
        QVERIFY(std::equal(mine, mine + 1336, radioImage.ImageData()));
        QVERIFY(std::equal(mine + 6656, mine + kImageSize, radioImage.ImageData() + 6656));
        QCOMPARE(int(r.problems.size()), 3);
        QVERIFY(QString::fromStdString(r.problems[0]).startsWith("The backup was not saved: "));
        QVERIFY(QString::fromStdString(r.problems[1]).startsWith("The trace was not saved: "));
        QVERIFY(QString::fromStdString(r.problems[2]).startsWith("The ledger line was not saved: "));
        // Nothing half-written is left behind.
        if (how == "full") {
            QVERIFY(Names(dir / "backups").empty());
            QCOMPARE(fs::file_size(dir / "ledger.jsonl"), std::uintmax_t(0));
        }
    }

    // A window's store: a record is kept in the outbox at once and sent from
    // the store's own thread. A store that cannot be opened is said once and
    // its records wait; once it opens they reach it; one that goes away and
    // comes back gets what waited, each record once.
    void aBackgroundStoreSendsWhatWaitsOnce()
    {
        struct Server : IRecordStore {
            std::mutex mutex;
            std::vector<std::string> ids;
            std::atomic<bool> up{true};
            std::string Record(const SessionRecord& record) override
            {
                if (!up) return "the server is down";
                std::lock_guard<std::mutex> lock(mutex);
                ids.push_back(record.id);
                return {};
            }
            bool ReadLedger(const LedgerFilter&, std::vector<LedgerEntry>&, int&, std::string&) override
            {
                return false;
            }
            std::string Name() const override { return "server"; }
            std::vector<std::string> Ids()
            {
                std::lock_guard<std::mutex> lock(mutex);
                return ids;
            }
        };
        const auto server = std::make_shared<Server>();
        const fs::path folder = fs::path(m_dir->path().toStdString()) / "outbox";
        std::mutex newsMutex;
        std::vector<std::string> news;
        const auto tell = [&](const std::string& text) {
            std::lock_guard<std::mutex> lock(newsMutex);
            news.push_back(text);
        };
        const auto said = [&] {
            std::lock_guard<std::mutex> lock(newsMutex);
            return news;
        };
        std::atomic<bool> opens{false};
        std::atomic<int> attempts{0};
        CBackgroundStore store(
            [&](std::string& error) -> std::shared_ptr<CBufferedStore> {
                ++attempts;
                if (!opens) {
                    error = "no server there";
                    return nullptr;
                }
                auto buffered = std::make_shared<CBufferedStore>(server, folder);
                buffered->onNews = tell;
                return buffered;
            },
            tell, folder, std::chrono::milliseconds(50));
        const auto record = [](const char* id) {
            SessionRecord r;
            r.id = id;
            r.entry.operation = "read";
            r.entry.result = "ok";
            return r;
        };
        QTest::qWait(100);
        QCOMPARE(attempts.load(), 0);   // nothing recorded: not even opened

        QCOMPARE(store.Record(record("a1")), std::string());
        QCOMPARE(store.Record(record("a2")), std::string());
        QCOMPARE(WaitingInOutbox(folder), 2);
        QTRY_VERIFY(attempts >= 3);
        QCOMPARE(said().size(), std::size_t(1));
        QVERIFY(said()[0].find("could not be opened: no server there") != std::string::npos);
        QVERIFY(said()[0].find(folder.string()) != std::string::npos);

        opens = true;
        QTRY_COMPARE(WaitingInOutbox(folder), 0);
        QCOMPARE(server->Ids(), (std::vector<std::string>{"a1", "a2"}));
        QCOMPARE(said().size(), std::size_t(2));

        server->up = false;
        QCOMPARE(store.Record(record("b1")), std::string());
        QCOMPARE(store.Record(record("b2")), std::string());
        QTRY_COMPARE(said().size(), std::size_t(3));
        QVERIFY(said()[2].find("the store is away") != std::string::npos);
        QTest::qWait(200);
        QCOMPARE(said().size(), std::size_t(3));   // said once for the outage
        QCOMPARE(WaitingInOutbox(folder), 2);
        server->up = true;
        QTRY_COMPARE(WaitingInOutbox(folder), 0);
        QCOMPARE(server->Ids(), (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
        QCOMPARE(said().size(), std::size_t(4));
        QVERIFY(said()[3].find("the store is back") != std::string::npos);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_APPLESS_MAIN(TestStore)
#include "tst_Store.moc"
