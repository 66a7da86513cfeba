#include "Ground/LocalizedTexts.h"

// The translation tools read the keys from this list; the program only needs the text.
#define QT_TRANSLATE_NOOP(context, text) text

namespace Plendra {

const std::vector<TextEntry>& textTable() {
    static const std::vector<TextEntry> table = {

        // Side menu and device connection
        {QT_TRANSLATE_NOOP("Plendra", "Fixtures"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "tips"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Interfaces"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Refresh"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "My Projects"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Play & Write"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Design Scene"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Password"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Enter device password"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "OK"), ""},
        //: Basic Error Pop Up Title
        {QT_TRANSLATE_NOOP("Plendra", "Device not compatible"), "Basic Error Pop Up Title"},
        //: Basic Error popup message device connection
        {QT_TRANSLATE_NOOP("Plendra", "Device is not compatible with this app"),
         "Basic Error popup message device connection"},

        // Canvas
        //: Selected fixtures have various names
        {QT_TRANSLATE_NOOP("Plendra", "Various"), "Selected fixtures have various names"},
        {QT_TRANSLATE_NOOP("Plendra", "Fixture Area"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Select some fixtures"), ""},
        //: Scene is empty
        {QT_TRANSLATE_NOOP("Plendra", "Empty Scene"), "Scene is empty"},
        //: Adding custom fixture
        {QT_TRANSLATE_NOOP("Plendra", "Add Custom"), "Adding custom fixture"},
        //: Adding strip fixture
        {QT_TRANSLATE_NOOP("Plendra", "Add Strip"), "Adding strip fixture"},
        //: Adding matrix fixture
        {QT_TRANSLATE_NOOP("Plendra", "Add Matrix"), "Adding matrix fixture"},
        //: Adding color fixture
        {QT_TRANSLATE_NOOP("Plendra", "Add Color Fixture"), "Adding color fixture"},
        //: Adding monochrome fixture
        {QT_TRANSLATE_NOOP("Plendra", "Add Monochrome Fixture"), "Adding monochrome fixture"},
        {QT_TRANSLATE_NOOP("Plendra", "Added to Favorites"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Discard Changes"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Continue"), ""},
        {QT_TRANSLATE_NOOP("Plendra",
                           "Changing fixture area will remove these fixtures from effects, do you "
                           "want to continue?"),
         ""},
        //: Scene must have at least one effect to play
        {QT_TRANSLATE_NOOP("Plendra", "Add an effect to play the scene"),
         "Scene must have at least one effect to play"},
        {QT_TRANSLATE_NOOP("Plendra", "Warning: cloud project found"), ""},
        {QT_TRANSLATE_NOOP("Plendra",
                           "An updated version of this project is available on the cloud which may "
                           "affect your changes"),
         ""},
        {QT_TRANSLATE_NOOP("Plendra", "Duplicate Project"), ""},

        // Shared buttons and words
        {QT_TRANSLATE_NOOP("Plendra", "Ok"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Cancel"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Yes"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "No"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Save"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Delete"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Edit"), ""},
        //: Change the name
        {QT_TRANSLATE_NOOP("Plendra", "Edit Name"), "Change the name"},
        {QT_TRANSLATE_NOOP("Plendra", "Keep"), ""},

        // Projects and project files
        {QT_TRANSLATE_NOOP("Plendra", "Add"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Add Project"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Remove Projects"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Project Name"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Network Error"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Duplicate"), ""},
        //: Deleting project
        {QT_TRANSLATE_NOOP("Plendra", "Delete Project"), "Deleting project"},
        //: Telling the user that the project will be removed
        {QT_TRANSLATE_NOOP("Plendra", "Are you sure you want to delete this project?"),
         "Telling the user that the project will be removed"},
        //: Telling the user that the project will be copied
        {QT_TRANSLATE_NOOP("Plendra", "Are you sure you want to duplicate this project?"),
         "Telling the user that the project will be copied"},
        //: Users own project name
        {QT_TRANSLATE_NOOP("Plendra", "Enter the custom name of the project"),
         "Users own project name"},
        {QT_TRANSLATE_NOOP("Plendra", "Project name already exists!"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Please enter a project name!"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Please enter the name of your new project"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Do you wish to remove all local user projects?"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Project sync error"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "There was a problem syncing your projects:"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Automatic syncing will be suspended"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Error during parsing"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Unknow project XML version"), ""},

        // Fixture setup, patch and groups
        {QT_TRANSLATE_NOOP("Plendra", "Universe"), ""},
        //: Select type of fixture
        {QT_TRANSLATE_NOOP("Plendra", "Type"), "Select type of fixture"},
        //: Select width of strip
        {QT_TRANSLATE_NOOP("Plendra", "Dots"), "Select width of strip"},
        //: Select height of fixture
        {QT_TRANSLATE_NOOP("Plendra", "Height"), "Select height of fixture"},
        //: Select width of fixture
        {QT_TRANSLATE_NOOP("Plendra", "Width"), "Select width of fixture"},
        //: Select patching of fixture
        {QT_TRANSLATE_NOOP("Plendra", "Patching"), "Select patching of fixture"},
        //: Select number of fixtures
        {QT_TRANSLATE_NOOP("Plendra", "No. of fixtures"), "Select number of fixtures"},
        //: Changing order of matrices
        {QT_TRANSLATE_NOOP("Plendra", "Arrangement"), "Changing order of matrices"},
        //: Changing rotation of matrices
        {QT_TRANSLATE_NOOP("Plendra", "Rotation"), "Changing rotation of matrices"},
        //: Changing shape of matrices
        {QT_TRANSLATE_NOOP("Plendra", "Shape"), "Changing shape of matrices"},
        {QT_TRANSLATE_NOOP("Plendra", "Size"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Group"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Create group"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Group Name"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Back"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Save Changes"), ""},
        //: add to dmx addresses
        {QT_TRANSLATE_NOOP("Plendra", "Don't Patch"), "add to dmx addresses"},
        //: don't add to dmx addresses
        {QT_TRANSLATE_NOOP("Plendra", "Patch to DMX512"), "don't add to dmx addresses"},
        //: Deleting fixtures from this project
        {QT_TRANSLATE_NOOP("Plendra", "Delete Fixtures"), "Deleting fixtures from this project"},
        //: Telling the user that fixtures will be removed
        {QT_TRANSLATE_NOOP("Plendra", "Are you sure you want to delete these fixtures?"),
         "Telling the user that fixtures will be removed"},
        //: Patching of the fixtures has changed
        {QT_TRANSLATE_NOOP("Plendra", "Do you want to save the patching changes?"),
         "Patching of the fixtures has changed"},
        {QT_TRANSLATE_NOOP("Plendra", "Please select more than one fixture to create a group"), ""},
        //: Ask the user for their own fixture group name
        {QT_TRANSLATE_NOOP("Plendra", "Enter the custom name of the group"),
         "Ask the user for their own fixture group name"},
        //: This name is take already so they will have to enter a different one
        {QT_TRANSLATE_NOOP("Plendra", "Name already exists!"),
         "This name is take already so they will have to enter a different one"},
        //: This name is take already so they will have to enter a different one
        {QT_TRANSLATE_NOOP("Plendra", "Please enter a new name"),
         "This name is take already so they will have to enter a different one"},
        {QT_TRANSLATE_NOOP("Plendra", "Group name already exists!"), ""},
        //: Add some channels so a fixture can be created
        {QT_TRANSLATE_NOOP("Plendra",
                           "A fixture must have channels to be created! Please choose a type or "
                           "create a custom fixture"),
         "Add some channels so a fixture can be created"},
        //: There is no patching space available so the fixtures can't be added
        {QT_TRANSLATE_NOOP("Plendra", "Insufficient continous space for fixtures"),
         "There is no patching space available so the fixtures can't be added"},
        //: No channels
        {QT_TRANSLATE_NOOP("Plendra", "No channels"), "No channels"},

        // Channel names
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "Red"), "Color"},
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "Green"), "Color"},
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "Blue"), "Color"},
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "White"), "Color"},
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "Warm White"), "Color"},
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "Cold White"), "Color"},
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "Amber"), "Color"},
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "Temperature"), "Color"},
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "Dimmer"), "Color"},
        //: Color
        {QT_TRANSLATE_NOOP("Plendra", "Other"), "Color"},

        // Scenes, areas and layers
        {QT_TRANSLATE_NOOP("Plendra", "Scene"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Zone"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "None"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Port"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Address"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Infinite"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Not Set"), ""},
        //: Deleting scene from this project
        {QT_TRANSLATE_NOOP("Plendra", "Delete Scene"), "Deleting scene from this project"},
        //: Telling the user that the scene will be removed
        {QT_TRANSLATE_NOOP("Plendra", "Are you sure you want to delete this scene?"),
         "Telling the user that the scene will be removed"},
        //: Deleting area from this project
        {QT_TRANSLATE_NOOP("Plendra", "Delete Area"), "Deleting area from this project"},
        //: Telling the user that the area will be removed
        {QT_TRANSLATE_NOOP("Plendra", "Are you sure you want to delete this area?"),
         "Telling the user that the area will be removed"},
        //: Users own area name
        {QT_TRANSLATE_NOOP("Plendra", "Enter the custom name of the area"), "Users own area name"},
        //: Deleting effect from this project
        {QT_TRANSLATE_NOOP("Plendra", "Delete Effect"), "Deleting effect from this project"},
        //: Deleting layer from this project
        {QT_TRANSLATE_NOOP("Plendra", "Delete Layer"), "Deleting layer from this project"},
        //: Telling the user that the effect will be removed
        {QT_TRANSLATE_NOOP("Plendra", "Are you sure you want to delete this effect?"),
         "Telling the user that the effect will be removed"},
        //: Changes have been made
        {QT_TRANSLATE_NOOP("Plendra", "Unsaved Changes"), "Changes have been made"},
        //: Save changes
        {QT_TRANSLATE_NOOP("Plendra", "Do you want to save your changes?"), "Save changes"},
        {QT_TRANSLATE_NOOP("Plendra", "Don't Save"), ""},
        //: Users own effect name
        {QT_TRANSLATE_NOOP("Plendra", "Enter the custom name of the layer"),
         "Users own effect name"},
        //: An empty name is invalid
        {QT_TRANSLATE_NOOP("Plendra", "Name cannot be empty"), "An empty name is invalid"},
        //: Name isn't in a valid format
        {QT_TRANSLATE_NOOP("Plendra", "Please enter a valid name"), "Name isn't in a valid format"},

        // Play and write, device information
        {QT_TRANSLATE_NOOP("Plendra", "areas"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "scenes"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Force"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Too Many"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Force Writing"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Cancel Writing"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Warning"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Success"), ""},
        //: There isn't a dmx device connected to the ipad / iphone
        {QT_TRANSLATE_NOOP("Plendra", "No Device Connected"),
         "There isn't a dmx device connected to the ipad / iphone"},
        {QT_TRANSLATE_NOOP("Plendra", "Device capacity is"), ""},
        //: A device isn't connected so the show can't be written
        {QT_TRANSLATE_NOOP("Plendra", "Please connect to a device to write a show"),
         "A device isn't connected so the show can't be written"},
        {QT_TRANSLATE_NOOP(
             "Plendra", "Channel number exceed the device capacity. Please repatch your channels"),
         ""},
        {QT_TRANSLATE_NOOP("Plendra", "Cannot write project as it contains an empty scene"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Writing show has failed"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Show was written successfully!"), ""},
        //: A write failed because the device went away while it ran
        {QT_TRANSLATE_NOOP("Plendra", "The device was lost during the write"),
         "A write failed because the device went away while it ran"},
        //: A write failed: the app writes no show into the open device's kind
        {QT_TRANSLATE_NOOP("Plendra", "The app writes no show into this kind of device"),
         "A write failed: the app writes no show into the open device's kind"},
        //: Title of the question before the device's previous show is erased to make room
        {QT_TRANSLATE_NOOP("Plendra", "Previous Show Erased First"),
         "Title of the question before the device's previous show is erased to make room"},
        {QT_TRANSLATE_NOOP("Plendra",
                           "The device's card has room for the new show only once the previous "
                           "show is erased. The previous show goes first: if the write is cut, "
                           "the device is left without a show."),
         ""},
        //: The button that writes the show after the previous one is erased
        {QT_TRANSLATE_NOOP("Plendra", "Write"),
         "The button that writes the show after the previous one is erased"},
        //: What a failed write left on the device
        {QT_TRANSLATE_NOOP("Plendra", "The device keeps its previous show, which plays."),
         "What a failed write left on the device"},
        {QT_TRANSLATE_NOOP("Plendra", "The new show is on the card and plays."), ""},
        {QT_TRANSLATE_NOOP("Plendra",
                           "The card holds the previous show or the new one, whole: write again "
                           "to be sure which plays."),
         ""},
        {QT_TRANSLATE_NOOP("Plendra", "The device has no show until a write succeeds."), ""},
        //: Before the list of scene rules a written show lacks, one per line
        {QT_TRANSLATE_NOOP("Plendra", "The show was written without these scene rules:"),
         "Before the list of scene rules a written show lacks, one per line"},
        //: Device Type
        {QT_TRANSLATE_NOOP("Plendra", "Device Type"), "Device Type"},
        //: Device Product Name
        {QT_TRANSLATE_NOOP("Plendra", "Product Name"), "Device Product Name"},
        //: Device serial
        {QT_TRANSLATE_NOOP("Plendra", "Serial"), "Device serial"},
        //: Device Name
        {QT_TRANSLATE_NOOP("Plendra", "Device Name"), "Device Name"},
        //: Device IP Address
        {QT_TRANSLATE_NOOP("Plendra", "IP Address"), "Device IP Address"},

        // Timeline and calendar triggers
        {QT_TRANSLATE_NOOP("Plendra", "Every"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "From"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Until"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "to"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Start"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "End"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Fade In"), ""},
        {QT_TRANSLATE_NOOP("Plendra", "Fade Out"), ""},
        //: Deleting calendar trigger
        {QT_TRANSLATE_NOOP("Plendra", "Delete this calendar trigger"),
         "Deleting calendar trigger "},

        // Effects and colours
        //: Do you want delete this effect ?
        {QT_TRANSLATE_NOOP("Plendra", "Delete Favorite Effect"),
         "Do you want delete this effect ?"},
        //: Changes have been made
        {QT_TRANSLATE_NOOP("Plendra", "Color Changes"), "Changes have been made"},
        //: Use the color changes
        {QT_TRANSLATE_NOOP("Plendra", "Do you want to use your color changes?"),
         "Use the color changes"},
    };
    return table;
}

}  // namespace Plendra
