#include "link/PortList.h"

#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace k900;
namespace fs = std::filesystem;

class TestPortList : public QObject {
    Q_OBJECT
private slots:
    void listsSerialHardwareAndVirtualPorts()
    {
        QTemporaryDir dir;
        const fs::path sys = dir.filePath(QStringLiteral("sys")).toStdString();
        const fs::path virt = dir.filePath(QStringLiteral("virtual")).toStdString();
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
        fs::create_directories(virt);
        std::ofstream(virt / "radio-sim-1") << "";
        fs::create_symlink(virt / "gone", virt / "radio-sim-0");  // dangling: its radio ended

        const auto ports = ListSerialPorts(sys.string(), virt.string());
        const std::vector<std::string> expected = {"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB2", "/dev/ttyUSB10",
                                                   (virt / "radio-sim-1").string()};
        QCOMPARE(ports, expected);
    }

    void atMostTwelve()
    {
        QTemporaryDir dir;
        const fs::path sys = dir.path().toStdString();
        for (int i = 0; i < 20; ++i) fs::create_directories(sys / ("ttyUSB" + std::to_string(i)) / "device");
        const auto ports = ListSerialPorts(sys.string(), (sys / "none").string());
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
        fs::create_symlink("../../ttyUSB9", byId / "usb-gone-if00-port0");
        fs::create_symlink(dev / "ttyUSB1", dev / "cable");

        QCOMPARE(ByIdName((dev / "ttyUSB0").string(), byId.string()),
                 std::string("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
        QCOMPARE(ByIdName((dev / "cable").string(), byId.string()),
                 std::string("usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"));
        QCOMPARE(ByIdName((dev / "ttyS0").string(), byId.string()), std::string());
        QCOMPARE(ByIdName((dev / "ttyUSB9").string(), byId.string()), std::string());
        QCOMPARE(ByIdName((dev / "ttyUSB0").string(), (dev / "none").string()), std::string());
    }
};

QTEST_GUILESS_MAIN(TestPortList)
#include "tst_PortList.moc"
