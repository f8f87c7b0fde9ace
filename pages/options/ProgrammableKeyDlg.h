// The Key Setting page: rotary selector, monitor and keypad, and a short and
// a long press function for each of the six programmable keys. Choices that
// clash with each other or with the model are refused and undone.
#pragma once

#include "image/KeySettings.h"
#include "pages/PageHost.h"
#include "ui/TabPage.h"

#include <array>
#include <memory>

namespace k900 {

class CDropList;
class CSettingBinder;

class CProgrammableKeyDlg : public CTabPage {
    Q_OBJECT
public:
    enum { IDD = 135 };
    enum : int {
        IDC_ROTARY = 1097,
        IDC_MONITOR = 1050,
        IDC_KEYPAD = 1039,
    };
    // Short and long list of P0, P1, P2, P3, UP, DOWN.
    static constexpr std::array<int, kProgrammableKeyCount> kShortIds{1033, 1019, 1029, 1031, 1035, 1037};
    static constexpr std::array<int, kProgrammableKeyCount> kLongIds{1018, 1028, 1030, 1032, 1036, 1038};

    explicit CProgrammableKeyDlg(CPageHost& host, QWidget* parent = nullptr);
    ~CProgrammableKeyDlg() override;

    void SetDefaults() override;
    void LoadFromImage() override;
    void SaveToImage() override;

private:
    enum Key { kP0, kP1, kP2, kP3, kUp, kDown };

    void BuildControls();
    void Undo(CDropList* list);
    void Refuse(CDropList* list, const QString& text);
    bool RefusedForModel(CDropList* list);
    // False when the choice was refused and undone.
    bool OnShortKeyChanged(int key);
    void OnLongKeyChanged(int key);
    void OnRotaryChanged();
    // Whether a key's short press steps what that rotary selector would step.
    bool AnyKeyClashesWith(int rotary) const;
    int ShortCode(int key) const;

    CPageHost& m_host;
    CDropList* m_rotary = nullptr;
    CDropList* m_monitor = nullptr;
    CDropList* m_keypad = nullptr;
    std::array<CDropList*, kProgrammableKeyCount> m_short{};
    std::array<CDropList*, kProgrammableKeyCount> m_long{};
    // The selection of the list the user is changing, to undo a refused choice.
    int m_previousSelection = 0;

    // Controls for bound settings the page has none of; hidden while empty.
    QWidget* m_spare = nullptr;
    std::unique_ptr<CSettingBinder> m_binder;
};

}  // namespace k900
