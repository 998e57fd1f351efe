/*
 * Connects the play code to the concrete dialog classes by storing lambdas in the shared maker
 * object. It has to run before the play code asks for a dialog.
 */
#include "ui/PlayDialogMaker.h"

#include "play/PlayDialogs.h"
#include "ui/QuorbelActing.h"
#include "ui/QuorbelBuyLayer.h"
#include "ui/QuorbelGuidence.h"
#include "ui/QuorbelPraise.h"
#include "ui/QuorbelRebirth.h"
#include "ui/QuorbelStopGame.h"
#include "ui/QuorbelVictory.h"

void installPlayDialogMaker() {
    using Kind = PlayDialogs::Kind;
    // Taken by reference, so the assignments outlast this function.
    PlayDialogs::Maker& maker = PlayDialogs::maker();
    maker.create = [](Kind kind, CirsetOutLayer* layer) -> engine::Node* {
        switch (kind) {
        case Kind::Victory: return QuorbelVictory::create();
        case Kind::Rebirth: return QuorbelRebirth::create();
        case Kind::Praise: return QuorbelPraise::create();
        case Kind::StopGame: {
            QuorbelStopGame* pause = QuorbelStopGame::create();
            // Only the pause dialog uses the layer argument.
            if (pause) pause->setGameLayer(layer);
            return pause;
        }
        case Kind::BuyLayer: return QuorbelBuyLayer::create();
        case Kind::Guidence: return QuorbelGuidence::create();
        }
        // Reached for a value outside the listed kinds.
        return nullptr;
    };
    maker.refreshRevive = [](engine::Node* dialog) {
        // A node of another type, or null, is left alone.
        if (auto* revive = dynamic_cast<QuorbelRebirth*>(dialog)) revive->shuaxin();
    };
    maker.resumePause = [](engine::Node* dialog) {
        auto* pause = dynamic_cast<QuorbelStopGame*>(dialog);
        if (pause) pause->resume();
        // Tells the caller whether the node was a pause dialog at all.
        return pause != nullptr;
    };
    maker.loadingScene = [] { return QuorbelActing::scene(); };
}
