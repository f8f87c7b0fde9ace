// A short soak: write and read cycles through the virtual radio with a fault
// in every fifth session. (bench_soak runs the long one.)
#include "Soak.h"

#include <QtTest>

using namespace k900::test;

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void sessionsStayRightAndTheProcessFlat()
    {
        SoakOptions options;
        options.cycles = 12;
        options.channels = 24;
        options.seed = 17;
        const SoakResult result = RunSoak(options);
        for (const std::string& problem : result.problems) qWarning("%s", problem.c_str());
        QVERIFY(result.problems.empty());
        QCOMPARE(result.sessions, 24);
        QCOMPARE(result.faults, 4);   // one of each kind
        QVERIFY(result.failed >= 1);  // the radio that went away at least

        const ProcessFigures& first = result.figures.front();
        qInfo("first: %s", DescribeFigures(first).c_str());
        qInfo("last:  %s", DescribeFigures(result.figures.back()).c_str());
        for (const ProcessFigures& f : result.figures) {
            QCOMPARE(f.descriptors, first.descriptors);
            QCOMPARE(f.threads, first.threads);
            // What a session allocates it frees: a leak of a few bytes a
            // session would show over the cycles.
            QVERIFY2(f.heapBytes - first.heapBytes < 32 * 1024, DescribeFigures(f).c_str());
        }
    }
};

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_Soak.moc"
