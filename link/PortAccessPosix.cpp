/*
 * Explains a refused serial port on POSIX. ReadPortOwner stats the device and gathers facts about
 * its group and the current user, and the three-argument PortAccessHint turns them into advice.
 * Its cases are checked in a fixed order, and the first that matches gives the text.
 */
#include "PortAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k900 {

PortOwner ReadPortOwner(const std::string& port)
{
    PortOwner owner;
    struct stat st {};
    // stat follows symbolic links, so a by-id name yields the real device; any failure leaves
    // known false.
    if (port.empty() || ::stat(port.c_str(), &st) != 0) return owner;
    owner.known = true;
    const struct group* gr = ::getgrgid(st.st_gid);
    // Group 0 or a gid with no group entry counts as root-only, and with no entry there is no name
    // to report.
    owner.rootOnly = st.st_gid == 0 || !gr;
    if (!gr) return owner;
    owner.group = gr->gr_name;

    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<std::size_t>(count) : 0);
    // If the count changes between the two calls the list is not trusted and only the effective
    // gid decides.
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        owner.groupInProcess = std::find(groups.begin(), groups.end(), st.st_gid) != groups.end();
    owner.groupInProcess = owner.groupInProcess || ::getegid() == st.st_gid;

    if (const struct passwd* pw = ::getpwuid(::geteuid())) {
        // The group database is read now, while the process's groups were fixed at login, so a
        // user named here but not in the process joined after logging in.
        for (char** member = gr->gr_mem; member && *member; ++member)
            if (pw->pw_name && std::string(*member) == pw->pw_name) owner.groupListed = true;
    }
    return owner;
}

std::string PortOpenProblem(int error)
{
    switch (error) {
    case ENOTTY: return "not a serial port";
    case EBUSY: return "in use by another program";
    default: return std::strerror(error);
    }
}

std::string PortAccessHint(int error, const std::string& port)
{
    // Other errors return before the device is examined.
    if (error != EACCES && error != EPERM) return {};
    return PortAccessHint(error, port, ReadPortOwner(port));
}

std::string PortAccessHint(int error, const std::string& port, const PortOwner& owner)
{
    if (error != EACCES && error != EPERM) return {};
    const std::string start = "You have no permission to use " + (port.empty() ? std::string("this port") : port) + ". ";
    if (!owner.known)
        return start + "Serial ports usually belong to the dialout group: add your user to it with\n"
                       "    sudo usermod -aG dialout $USER\nthen log out and log in again.";
    if (owner.rootOnly)
        return start + "It belongs to root alone: ask your administrator for access. For a USB "
                       "programming cable, the k900 package's udev rule gives it to the logged-in user; "
                       "plug the cable in again after installing.";
    // Already holding the group yet refused means the device's mode denies its group, so joining
    // again would not help.
    if (owner.groupInProcess)
        return start + "You are in its group " + owner.group +
               ", but the port does not let its group open it: ask your administrator for access.";
    if (owner.groupListed)
        return start + "You are in its group " + owner.group +
               ", but this login started before you joined it: log out and log in again.";
    return start + "It belongs to the " + owner.group + " group: add your user to it with\n    sudo usermod -aG " +
           owner.group + " $USER\nthen log out and log in again.";
}

}  // namespace k900
