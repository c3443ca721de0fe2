#pragma once

namespace vuna {

// The editing dialogs' shared busy flag, held by one dialog from its start to its end, so that a
// shared-configuration update waits instead of being overwritten by the dialog's copy. User-
// interface thread only: the flag is the frame's plain bool.
class EditDialogBusyHold {
public:
    EditDialogBusyHold() = default;
    EditDialogBusyHold(const EditDialogBusyHold&) = delete;
    EditDialogBusyHold& operator=(const EditDialogBusyHold&) = delete;
    ~EditDialogBusyHold() { Release(); }

    // Waits, pumping messages, while another holder has the flag, then takes it; null takes none.
    void Take(bool* flag);
    // Idempotent: only the holder gives the flag back.
    void Release();
    bool Holds() const { return m_flag != nullptr; }

private:
    bool* m_flag = nullptr;
};

// Waits until the flag is clear, pumping messages; ends early when the loop is told to quit.
void WaitForFlagPumpingMessages(const bool* flag);

}  // namespace vuna
