// The editor as an LV2 X11 UI: the same form as the VST 2 editor, a child of
// the host's window, bound to the DSP instance through instance access and
// driven by the host's idle calls.
#include <cstring>
#include <memory>

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "editor/editor_form.h"
#include "editor/editor_scale.h"
#include "editor/face/form_layout.h"
#include "lv2/lv2_entry.h"
#include "lv2/lv2_features.h"
#include "lv2/lv2_instance.h"

namespace zendrik::lv2 {

namespace {

struct Editor {
    Lv2Instance& instance;
    std::unique_ptr<EditorForm> form;
};

// The host's ui:scaleFactor among its options (an atom:Float); nothing when it gives none.
std::optional<double> HostScaleFactor(const LV2_Feature* const* features) {
    const auto* options = FeatureData<const LV2_Options_Option>(features, LV2_OPTIONS__options);
    const auto* map = FeatureData<const LV2_URID_Map>(features, LV2_URID__map);
    if (!options || !map) return std::nullopt;
    const LV2_URID scaleFactor = map->map(map->handle, LV2_UI__scaleFactor);
    const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
    for (const LV2_Options_Option* o = options; o->key != 0 || o->value != nullptr; ++o) {
        if (o->key == scaleFactor && o->type == floatType && o->size == sizeof(float) && o->value) {
            return *static_cast<const float*>(o->value);
        }
    }
    return std::nullopt;
}

LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function,
                         LV2UI_Controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* parent = FeatureData<void>(features, LV2_UI__parent);
    auto* instance = FeatureData<Lv2Instance>(features, LV2_INSTANCE_ACCESS_URI);
    if (!parent || !instance || std::strcmp(pluginUri, kPluginUri) != 0) return nullptr;
    try {
        auto editor = std::make_unique<Editor>(Editor{*instance, nullptr});
        editor->form = std::make_unique<EditorForm>(
            *instance,
            [parent](const platform::PixelBuffer& buffer, platform::WindowEvents& events) {
                return platform::OpenChildWindow(parent, buffer, events);
            },
            MakeStandardPanel, EditorScale(HostScaleFactor(features)));
        if (!editor->form->HasWindow()) return nullptr;
        editor->form->RepaintAll();
        *widget = reinterpret_cast<LV2UI_Widget>(editor->form->WindowHandle());
        if (const auto* resize = FeatureData<const LV2UI_Resize>(features, LV2_UI__resize)) {
            const int scale = editor->form->scale();
            resize->ui_resize(resize->handle, layout::kFormWidth * scale, layout::kReportedHeight * scale);
        }
        return editor.release();
    } catch (...) {
        return nullptr;
    }
}

void Cleanup(LV2UI_Handle handle) { delete static_cast<Editor*>(handle); }

void PortEvent(LV2UI_Handle, uint32_t, uint32_t, uint32_t, const void*) {}

// The same idle path as the VST 2 editor: the window's events, then what the audio side asked for.
int Idle(LV2UI_Handle handle) {
    auto* editor = static_cast<Editor*>(handle);
    try {
        editor->form->Idle();
        if (editor->instance.TakeUpdateRequest()) editor->form->RefreshFromEngine();
    } catch (...) {
        return 1;
    }
    return 0;
}

const LV2UI_Idle_Interface kIdleInterface{Idle};

const void* ExtensionData(const char* uri) {
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdleInterface : nullptr;
}

const LV2UI_Descriptor kDescriptor{kUiUri, Instantiate, Cleanup, PortEvent, ExtensionData};

}  // namespace

const LV2UI_Descriptor* UiDescriptor() { return &kDescriptor; }

}  // namespace zendrik::lv2
