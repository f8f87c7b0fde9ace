/*
 * Natural ordering of port names for ListSerialPorts, plus the ports-folder check, which only
 * forwards to CheckPrivateFolder.
 */
#include "PortList.h"

#include "PrivateFolder.h"

#include <algorithm>
#include <cctype>

namespace k900 {

std::string VirtualPortProblem(const std::string& virtualDir)
{
    return CheckPrivateFolder(virtualDir);
}

bool NaturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Runs of digits compare by value: in "ttyS2" against "ttyS10" the letters match, then 2
        // is less than 10.
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            // Only the first 18 digits of a run are converted, which keeps stoull within an
            // unsigned long long.
            const unsigned long long na = std::stoull(a.substr(i, std::min<std::size_t>(ei - i, 18)));
            const unsigned long long nb = std::stoull(b.substr(j, std::min<std::size_t>(ej - j, 18)));
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One string ran out first: the one with fewer characters left is less, so equal strings give
    // false.
    return a.size() - i < b.size() - j;
}

}  // namespace k900
