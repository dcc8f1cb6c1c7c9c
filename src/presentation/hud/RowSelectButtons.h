#pragma once
// The row choice: one button per selectable board row while a row-choice step waits; the
// pressed row goes to that step. Rows 0 and 6 have no button of their own: they light the
// nearest one (rows 1 and 5).
#include <array>
#include <vector>

#include "src/presentation/kit/MenuShell.h"

namespace kyx {
class Button;
}

class RowSelectButtons : public KyXGenericMenu {
  public:
    static inline RowSelectButtons* instance = nullptr;
    static constexpr size_t kButtons = 5;  // button i stands for row i + 1
    static RowSelectButtons* Create(kyx::GameObject* parent);
    static int ConvertRowToButton(int row);
    static int ConvertButtonToRow(int button);

    kyx::GameObject* panel = nullptr;
    std::array<kyx::Button*, kButtons> buttons{};

    void Open(const std::vector<int>& rows);
    void Close();
    void PressedButton(int row);
    bool IsOpen() const override;

    void Awake() override { instance = this; }
    void OnDestroy() override;
};
