/*
 * Tests serial port listing: which entries of a sysfs-like tree and of a private folder of virtual
 * ports are offered, why a ports folder not owned by this user alone is refused, the 0700 folders
 * MakePrivateFolder makes, the cap of twelve ports and the names under serial/by-id. Each test
 * builds its own tree in a QTemporaryDir and passes those paths to ListSerialPorts,
 * VirtualPortProblem, MakePrivateFolder or ByIdName. Tests that must give a file to another user
 * run only as root and are skipped otherwise.
 */
#include "link/PortList.h"
#include "link/PrivateFolder.h"

#include <QtTest>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace k900;
namespace fs = std::filesystem;

namespace {

// Another user of the machine, for the tests that run as root.
constexpr uid_t kOtherUser = 65534;

// A pseudo-terminal of this process, as the virtual radio makes one.
class CPty {
public:
    CPty()
    {
        // Each step must succeed for path to be set; on any failure path stays empty, which the
        // first test checks before using it.
        m_fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128];
        if (m_fd >= 0 && ::grantpt(m_fd) == 0 && ::unlockpt(m_fd) == 0 && ::ptsname_r(m_fd, name, sizeof name) == 0)
            path = name;
    }
    ~CPty()
    {
        // The master stays open as long as the object lives, so the slave named in path exists
        // while a test uses it.
        if (m_fd >= 0) ::close(m_fd);
    }
    std::string path;

private:
    int m_fd = -1;
};

}  // namespace

class TestPortList : public QObject {
    Q_OBJECT
private slots:
    void listsSerialHardwareAndVirtualPorts()
    {
        QTemporaryDir dir;
        const fs::path sys = dir.filePath(QStringLiteral("sys")).toStdString();
        const fs::path virt = dir.filePath(QStringLiteral("virtual")).toStdString();
        // Makes sys/name, a device subfolder when asked, and a type file when a type is given.
        auto tty = [&](const std::string& name, bool device, const char* type) {
            fs::create_directories(sys / name);
            if (device) fs::create_directories(sys / name / "device");
            if (type) std::ofstream(sys / name / "type") << type << "\n";
        };
        tty("ttyS0", true, "4");    // a real UART
        tty("ttyS1", true, "0");    // a legacy port with no UART behind it
        tty("ttyUSB10", true, nullptr);
        tty("ttyUSB2", true, nullptr);
        tty("ttyACM0", true, nullptr);
        tty("tty3", false, nullptr);  // a console
        tty("pts", false, nullptr);
        QCOMPARE(MakePrivateFolder(virt.string()), std::string());
        CPty pty;
        QVERIFY(!pty.path.empty());
        fs::create_symlink(pty.path, virt / "radio-sim-1");
        fs::create_symlink(virt / "gone", virt / "radio-sim-0");  // dangling: its radio ended

        const auto ports = ListSerialPorts(sys.string(), virt.string());
        // Only entries with a device folder and no type 0 are listed, ordered by number rather
        // than text (USB2 before USB10), with live virtual links after the hardware; the dangling
        // radio-sim-0 is left out.
        const std::vector<std::string> expected = {"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB2", "/dev/ttyUSB10",
                                                   (virt / "radio-sim-1").string()};
        QCOMPARE(ports, expected);
        // An empty string means the folder passed every check.
        QCOMPARE(VirtualPortProblem(virt.string()), std::string());
    }

    // Only a ports folder of this user's alone is read, and only made or
    // taken by the virtual radio when it is: another user who makes it first
    // (or a link to a folder of theirs) would otherwise decide which "radio"
    // a configuration is written to.
    void aPortsFolderNotOursAloneIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("madeOurs");   // MakePrivateFolder narrows it and takes it
        QTest::newRow("another user's, open to all") << "other 0777" << "belongs to" << false;
        QTest::newRow("another user's, closed") << "other 0700" << "belongs to" << false;
        QTest::newRow("a link to a folder of ours") << "link" << "symbolic link" << false;
        QTest::newRow("a file") << "file" << "not a folder" << false;
        QTest::newRow("ours, open to all") << "ours 0777" << "chmod 700" << true;
        QTest::newRow("ours, readable by others") << "ours 0755" << "chmod 700" << true;
    }
    void aPortsFolderNotOursAloneIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QFETCH(bool, madeOurs);
        // Giving the folder to another user needs root.
        if (kind.startsWith("other") && ::geteuid() != 0) QSKIP("needs root to give a folder to another user");
        QTemporaryDir dir;
        const fs::path virt = fs::path(dir.path().toStdString()) / "k900-ports";
        const fs::path elsewhere = fs::path(dir.path().toStdString()) / "elsewhere";
        fs::create_directories(elsewhere);
        ::chmod(elsewhere.c_str(), 0700);
        CPty pty;
        if (kind == "link") fs::create_directory_symlink(elsewhere, virt);
        else if (kind == "file") std::ofstream(virt) << "";
        else {
            fs::create_directories(virt);
            ::chmod(virt.c_str(), kind.endsWith("0777") ? 0777 : kind.endsWith("0755") ? 0755 : 0700);
        }
        // The link goes where the listing would actually read it: through the link into elsewhere,
        // or straight into virt.
        const fs::path planted = (kind == "link" ? elsewhere : virt) / "radio";
        if (kind != "file") fs::create_symlink(pty.path, planted);
        // The owner changes after the link is planted, so the entries inside stay ours and only
        // the folder's owner differs.
        if (kind.startsWith("other")) QCOMPARE(::chown(virt.c_str(), kOtherUser, kOtherUser), 0);

        const std::string problem = VirtualPortProblem(virt.string());
        QVERIFY2(QString::fromStdString(problem).contains(why), problem.c_str());
        QVERIFY2(problem.find(virt.string()) != std::string::npos, problem.c_str());
        // The no-sys tree does not exist, so only the virtual folder could add ports, and a
        // refused folder adds none, not even the planted link.
        QVERIFY(ListSerialPorts(dir.filePath("no-sys").toStdString(), virt.string()).empty());

        const std::string made = MakePrivateFolder(virt.string());
        // An empty result means success; it succeeds only for our own folder, which it narrows and
        // takes.
        QCOMPARE(made.empty(), madeOurs);
        if (!madeOurs) return;
        struct stat st {};
        QCOMPARE(::lstat(virt.c_str(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        // Once narrowed to 0700, the folder is read and the planted link is offered.
        QCOMPARE(ListSerialPorts(dir.filePath("no-sys").toStdString(), virt.string()),
                 std::vector<std::string>{planted.string()});
    }

    // In our own folder, an entry is offered only when it is our link to our
    // pseudo-terminal (or to a serial device we may open).
    void onlyOurLinksToOurPortsAreOffered()
    {
        if (::geteuid() != 0) QSKIP("needs root to give a link or a terminal to another user");
        QTemporaryDir dir;
        const fs::path virt = fs::path(dir.path().toStdString()) / "k900-ports";
        QCOMPARE(MakePrivateFolder(virt.string()), std::string());
        CPty ours, theirs;
        QCOMPARE(::chown(theirs.path.c_str(), kOtherUser, kOtherUser), 0);
        fs::create_symlink(ours.path, virt / "a-ours");
        fs::create_symlink(theirs.path, virt / "b-their-terminal");
        fs::create_symlink(ours.path, virt / "c-their-link");
        // lchown gives away the link itself while the terminal it points to stays ours.
        QCOMPARE(::lchown((virt / "c-their-link").c_str(), kOtherUser, kOtherUser), 0);
        std::ofstream(virt / "d-file") << "";
        fs::create_symlink("/dev/null", virt / "e-a-device-but-no-serial-port");
        fs::create_symlink(dir.path().toStdString(), virt / "f-folder");
        fs::create_directory(virt / "g-subfolder");

        const auto ports = ListSerialPorts(dir.filePath("no-sys").toStdString(), virt.string());
        // Only a-ours remains: the others fail on a terminal that is not ours, a link that is not
        // ours, a plain file, a device that is no serial port, or a folder.
        QCOMPARE(ports, std::vector<std::string>{(virt / "a-ours").string()});
    }

    // The folders made for ourselves are 0700 from the start, their missing
    // parents too.
    void madeFoldersAreOursAlone()
    {
        QTemporaryDir dir;
        const fs::path deep = fs::path(dir.path().toStdString()) / "a" / "b" / "c";
        // With umask 0, any mode wider than 0700 on the made folders would show; the umask is
        // restored right after.
        const mode_t before = ::umask(0);
        // The trailing slash must be accepted as the same folder.
        const std::string made = MakePrivateFolder(deep.string() + "/");
        ::umask(before);
        QCOMPARE(made, std::string());
        for (const fs::path& p : {deep, deep.parent_path(), deep.parent_path().parent_path()}) {
            struct stat st {};
            QCOMPARE(::lstat(p.c_str(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        }
        // No folder can be made under /proc, and the error text says so.
        QVERIFY(QString::fromStdString(MakePrivateFolder("/proc/k900-cannot")).contains("cannot be made"));
    }

    void atMostTwelve()
    {
        QTemporaryDir dir;
        const fs::path sys = dir.path().toStdString();
        // Twenty ports with device folders and no virtual folder at all.
        for (int i = 0; i < 20; ++i) fs::create_directories(sys / ("ttyUSB" + std::to_string(i)) / "device");
        const auto ports = ListSerialPorts(sys.string(), (sys / "none").string());
        // The twelve kept are the lowest by number, USB0 through USB11.
        QCOMPARE(int(ports.size()), 12);
        QCOMPARE(ports.front(), std::string("/dev/ttyUSB0"));
        QCOMPARE(ports.back(), std::string("/dev/ttyUSB11"));
    }

    // udev's links are relative ("../../ttyUSB0"); a port reached through a
    // link of its own is still recognised, and a port without one has no name.
    void byIdNames()
    {
        QTemporaryDir dir;
        const fs::path dev = dir.path().toStdString();
        const fs::path byId = dev / "serial" / "by-id";
        fs::create_directories(byId);
        std::ofstream(dev / "ttyUSB0") << "";
        std::ofstream(dev / "ttyUSB1") << "";
        std::ofstream(dev / "ttyS0") << "";
        fs::create_symlink("../../ttyUSB0", byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        fs::create_symlink("../../ttyUSB1", byId / "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0");
        // A by-id link whose device is missing.
        fs::create_symlink("../../ttyUSB9", byId / "usb-gone-if00-port0");
        // A link of our own that uses an absolute path, unlike the relative udev links.
        fs::create_symlink(dev / "ttyUSB1", dev / "cable");

        QCOMPARE(ByIdName((dev / "ttyUSB0").string(), byId.string()),
                 std::string("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
        // cable is resolved to ttyUSB1 and so finds that port's by-id name.
        QCOMPARE(ByIdName((dev / "cable").string(), byId.string()),
                 std::string("usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"));
        QCOMPARE(ByIdName((dev / "ttyS0").string(), byId.string()), std::string());
        // The by-id link names ttyUSB9, but with no such file the port has no name.
        QCOMPARE(ByIdName((dev / "ttyUSB9").string(), byId.string()), std::string());
        // With no by-id folder, every port has an empty name.
        QCOMPARE(ByIdName((dev / "ttyUSB0").string(), (dev / "none").string()), std::string());
    }
};

QTEST_GUILESS_MAIN(TestPortList)
#include "tst_PortList.moc"
