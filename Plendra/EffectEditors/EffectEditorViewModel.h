#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "Ground/ListenerSlot.h"

namespace Plendra {

class EffectColorViewModel;
class EffectEngine;
class EffectParameterEditorViewModel;
class PlayedScenes;
class ProjectManager;

// The editing around the effect editor's three pages: which page shows, and
// ending the editing by saving or rolling back the stored project, restoring
// the canvas views and hiding the panel. Edits themselves are live in the store.
class EffectEditorViewModel {
public:
    EffectEditorViewModel(EffectEngine& engine, ProjectManager& projectManager,
                          EffectColorViewModel& colors, EffectParameterEditorViewModel& parameters,
                          const PlayedScenes& playWrite);

    // The panel shown (the one attached last answers).
    class Listener {
    public:
        virtual void showColorEditorView() = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& panel) {
        return {m_listeners, panel};
    }
    Listener* listener() const { return m_listeners.get(); }

    // The canvas's toast that the effect went to the favourites.
    class FavoriteToast {
    public:
        virtual void showAddFavoriteEffectToast() = 0;

    protected:
        ~FavoriteToast() = default;
    };
    [[nodiscard]] ListenerSlot<FavoriteToast>::Registration attach(FavoriteToast& toast) {
        return {m_favoriteToasts, toast};
    }
    bool saveEffectModification = false;
    std::optional<int64_t> indexEffectCurrent;

    int indexViewIsShowing() const { return m_indexViewIsShowing; }
    // Page 0 rebuilds the colour steps and reloads the parameter list.
    void setIndexViewIsShowing(int index);

    void closeEffectEditor();
    // The panel's buttons.
    void save();
    void cancel();
    // False without a current layer.
    bool addToFavorites();

private:
    void leaveEditMode();
    // The edited area's views (every view from the first area) unselected, each told.
    void unselectEditedViews();

    EffectEngine& m_engine;
    ProjectManager& m_projectManager;
    EffectColorViewModel& m_colors;
    EffectParameterEditorViewModel& m_parameters;
    // A scene chosen for playing or writing keeps the views' colours.
    const PlayedScenes& m_playWrite;
    int m_indexViewIsShowing = 0;
    ListenerSlot<Listener> m_listeners;
    ListenerSlot<FavoriteToast> m_favoriteToasts;
};

}  // namespace Plendra
