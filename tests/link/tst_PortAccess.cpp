// The message for a refused port names the group that the port belongs to,
// read from the device, and says what to do.
#include "link/PortAccess.h"

#include <QtTest>

#include <cerrno>
#include <grp.h>
#include <unistd.h>

using namespace k900;

// Lets PortOwner serve as a column type in the data table.
Q_DECLARE_METATYPE(k900::PortOwner)

class TestPortAccess : public QObject {
    Q_OBJECT
private slots:
    void textFollowsTheOwner_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<PortOwner>("owner");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("doesNotSay");
        // With a known uucp owner, the hint must name that group in the usermod command and never
        // mention dialout.
        PortOwner uucp{true, "uucp", false, false, false};
        QTest::newRow("another group than dialout")
            << EACCES << uucp << "/dev/ttyUSB0. It belongs to the uucp group: add your user to it with\n"
                                 "    sudo usermod -aG uucp $USER\nthen log out and log in again." << "dialout";
        QTest::newRow("not permitted") << EPERM << uucp << "sudo usermod -aG uucp $USER" << "dialout";
        // Rows for a user already in the group must never suggest usermod, only logging in again
        // or asking an administrator.
        QTest::newRow("joined, not yet logged in again")
            << EACCES << PortOwner{true, "dialout", false, false, true}
            << "this login started before you joined it: log out and log in again." << "usermod";
        QTest::newRow("in the group, port closed to it")
            << EACCES << PortOwner{true, "dialout", false, true, true} << "ask your administrator" << "usermod";
        QTest::newRow("root alone") << EACCES << PortOwner{true, "root", true, false, false}
                                    << "It belongs to root alone: ask your administrator" << "usermod";
        // A default PortOwner, as for a device that cannot be read, gets the general dialout hint
        // and must not name uucp.
        QTest::newRow("device not readable")
            << EACCES << PortOwner{} << "usually belong to the dialout group" << "uucp";
        // An error other than a permission error gives no hint: an empty says means the text must
        // be empty.
        QTest::newRow("other error") << ENOENT << uucp << "" << "permission";
    }
    void textFollowsTheOwner()
    {
        QFETCH(int, error);
        QFETCH(PortOwner, owner);
        QFETCH(QString, says);
        QFETCH(QString, doesNotSay);
        const QString text = QString::fromStdString(PortAccessHint(error, "/dev/ttyUSB0", owner));
        // The full hint is printed when a check fails.
        if (says.isEmpty()) QVERIFY(text.isEmpty());
        else QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY2(!text.contains(doesNotSay), qPrintable(text));
    }

    // The group is the device's own, whatever its name.
    void readsTheGroupFromTheDevice()
    {
        QTemporaryDir dir;
        // A plain file named like a port is given a group other than the user's default.
        const QString port = dir.filePath(QStringLiteral("ttyUSB0"));
        QFile(port).open(QIODevice::WriteOnly);
        const struct group* other = ::getgrnam("uucp");
        if (!other) other = ::getgrnam("dialout");
        // A uid of -1 makes chown change only the group; the test is skipped when neither group
        // exists or the change is refused.
        if (!other || ::chown(QFile::encodeName(port).constData(), static_cast<uid_t>(-1), other->gr_gid) != 0)
            QSKIP("no group to give the file to");
        const std::string name = other->gr_name;
        const PortOwner owner = ReadPortOwner(port.toStdString());
        QVERIFY(owner.known);
        QCOMPARE(owner.group, name);
        QVERIFY(!owner.rootOnly);
        // The usermod line is expected only when the user neither has the group in this process
        // nor is listed in it.
        if (!owner.groupInProcess && !owner.groupListed)
            QVERIFY(PortAccessHint(EACCES, port.toStdString()).find("sudo usermod -aG " + name + " $USER") !=
                    std::string::npos);

        // A path that does not exist gives an owner that is not known.
        QVERIFY(!ReadPortOwner(dir.filePath(QStringLiteral("none")).toStdString()).known);
    }
};

QTEST_GUILESS_MAIN(TestPortAccess)
#include "tst_PortAccess.moc"
