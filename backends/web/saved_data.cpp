/*
 * Thin C++ face of the page script's C functions: it keeps no state, so each query asks the script
 * afresh. Strings cross as C pointers and the state as a plain number.
 */
#include "backends/web/saved_data.h"

extern "C" {
void farm_saved_data_open(const char* folder, int timeoutMs);
int farm_saved_data_state();
void farm_saved_data_refusal(char* buffer, int size);
double farm_saved_data_read_ms();
void farm_saved_data_write(int urgent);
}

namespace farm {

void OpenSavedData(const std::string& folder, int timeoutMs) {
    farm_saved_data_open(folder.c_str(), timeoutMs);
}

SavedData SavedDataState() {
    switch (farm_saved_data_state()) {
        case 0:
            return SavedData::Reading;
        case 1:
            return SavedData::Kept;
        // A number other than 0 or 1 reads as refused, so an unknown state never passes for kept
        // data.
        default:
            return SavedData::Refused;
    }
}

std::string SavedDataRefusal() {
    // Zero-filled, so the reason is an empty string if the script writes nothing.
    char reason[256] = {};
    farm_saved_data_refusal(reason, sizeof reason);
    return reason;
}

double SavedDataReadMs() {
    return farm_saved_data_read_ms();
}

void WriteBackSavedData(bool urgent) {
    farm_saved_data_write(urgent ? 1 : 0);
}

}  // namespace farm
