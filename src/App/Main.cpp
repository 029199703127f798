#include "App/AppObj.h"
#include "App/Data/DataPaths.h"
#include "App/DirectXVersion.h"
#include "App/StartTimes.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Platform/DirectXReport.h"
#include "Platform/SystemDialog.h"

#include <filesystem>
#include <string>

/// The number by which the platform's library manager knows the program itself.
extern "C" int getLibraryID() {
    return 17767;
}

int main(int argc, char** argv) {
    StartTimes::noteLaunch();
    SystemDialog& dialog = *SystemDialog::i();
    if (getDirectXVersion(Plat::getDirectXReport()).packed() < DirectXVersion::Required) {
        dialog.messageBox("Unable to detect DirectX9", "Fatal Error", SystemDialog::Icon::Error);
        return 1;
    }
    // The user folder follows the command line, which the application reads again as it starts.
    CmdLine::Set(argc, argv);
    // The probe of write access goes where the logs go, so that it leaves nothing among the player's own files.
    if (!prepareUserFolder() ||
        !FilePath::WriteFile((std::filesystem::path(logFolder()) / "write.txt").string(), std::string_view())) {
        dialog.messageBox("Unable to run Velkaris2, Administrative access to this folder is required.", "",
                          SystemDialog::Icon::Exclamation);
        return 1;
    }
    // A benchmark or a test may name the renderer's device, such as the one that draws nothing.
    std::string renderDevice;
    const bool deviceGiven = CmdLine::Get("renderDevice", renderDevice) && !renderDevice.empty();
    AppObj app(deviceGiven ? renderDevice.c_str() : nullptr);
    return Plat::App::PlatWinMain(argc, argv, app);
}
