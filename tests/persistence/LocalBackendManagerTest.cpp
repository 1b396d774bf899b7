/*
 * Saves and loads remote data objects through a LocalBackendManager whose whole database is one
 * file in a temporary folder. The fixture's Start builds a fresh engine with a controller, a store
 * and usually a backend, then runs frames so that they initialise. Calling Start again keeps the
 * folder, so it plays the part of a restart. Results are read from the callback counts, the
 * captured log, the backend's in-memory database and the bytes of the file.
 */
#include "persistence/LocalBackendManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "persistence/AbstractRemoteData.h"
#include "persistence/DeviceId.h"
#include "persistence/HashUtil.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using platform::LogLevel;

// Declares its own key, so it can be saved and loaded without SetReference. Every new Progress
// shares that key, which is how one object reads back what another one saved.
class Progress : public ReflectedData<Progress, AbstractRemoteData> {
public:
    static constexpr ReferencePath<Progress> referencePath{"Progress"};
    int level = 1;
    float speed = 1.0f;
    std::vector<std::string> cards;

    // The order here is the order of the members in the written file; the format test compares
    // whole texts, so moving a field breaks it.
    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("level", &Progress::level),
                               platform::Field("speed", &Progress::speed),
                               platform::Field("cards", &Progress::cards));
    }
};

// Inherits Progress's fields but not its storage key.
class LaterProgress : public ReflectedData<LaterProgress, Progress> {
public:
    bool finished = false;
    static constexpr auto Fields() {
        // Lists the three inherited fields first and adds "finished" after them.
        return std::tuple_cat(Progress::Fields(), std::make_tuple(platform::Field(
                                                      "finished", &LaterProgress::finished)));
    }
};

// No declared key: it needs its reference set.
class Settings : public ReflectedData<Settings, AbstractRemoteData> {
public:
    bool music = true;
    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("music", &Settings::music));
    }
};

// Lets the test read the password the manager keeps to itself.
class ExposedBackend : public LocalBackendManager {
public:
    using AbstractBackendManager::_password;
};

// Counts the callbacks of one save or load.
struct Calls {
    // Adds up over every save and load given this object, so later checks in a test expect running
    // totals.
    int completed = 0;
    std::vector<std::string> failures;
    // The callback holds a pointer to this Calls, which must therefore outlive the save or load it
    // is passed to.
    std::function<void()> Complete() {
        return [this] { ++completed; };
    }
    std::function<void(const std::string&)> Fail() {
        return [this](const std::string& p_error) { failures.push_back(p_error); };
    }
};

class LocalBackendManagerTest : public testing::Test {
protected:
    // A controller with the local store and (unless told otherwise) the backend; p_frames
    // frames run its initialisation.
    void Start(SerializationFormat p_format = SerializationFormat::Binary, int p_frames = 5,
               bool p_withBackend = true) {
        // The previous engine is destroyed before the next one opens the same folder, so two runs
        // never overlap. The counts are zeroed with it, so they speak for the new run alone; the
        // log is kept.
        engine.reset();
        initialized = 0;
        failures.clear();
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, folder.Path(), 1, true});
        std::unique_ptr<platform::SceneObject> root = engine->NewObject("App");
        AppController& controller = root->AddComponent<AppController>();
        // A plain pointer into an object tree that the engine's scene will own. It is valid until
        // the next Start, which replaces it.
        store = &root->CreateChild("Store").AddComponent<LocalStoreExtension>();
        // Stays null when the backend is left out, so such a test must not touch it.
        backend = nullptr;
        if (p_withBackend) {
            backend = &root->CreateChild("Backend").AddComponent<ExposedBackend>();
            // Must be set before the frames run, because initialisation reads the existing file in
            // this format.
            backend->serializationFormat = p_format;
        }
        connections.clear();
        // Connected before any frame runs, so an early success or failure is still counted.
        connections.push_back(controller.OnInitialized.Connect([this] { ++initialized; }));
        connections.push_back(controller.OnFailed.Connect(
            [this](const std::string& p_error) { failures.push_back(p_error); }));
        // Moving the owner does not move the objects, so the store and backend pointers taken
        // above still hold.
        engine->GetScenes().ActiveScene().AddRoot(std::move(root));
        // With zero frames the objects exist but have not initialised, a state one test relies on.
        engine->RunFrames(p_frames);
    }
    std::string DatabasePath() const {
        return (folder.Path() / "LocalBackendManager.data").string();
    }
    // What the file holds once the store's writes are done.
    std::string Database() {
        // Without the flush the file could still lack a save that is waiting to be written. The
        // store is null until the first Start.
        if (store)
            store->Flush();
        return testing_support::ReadFile(DatabasePath());
    }
    // Goes round the store straight to the disk. Call it before Start, since the database is read
    // during initialisation.
    void WriteDatabase(const std::string& p_bytes) {
        testing_support::WriteFile(DatabasePath(), p_bytes);
    }

    // Members are destroyed in reverse order: the connections go first, then the engine, and last
    // the folder the engine writes to.
    testing_support::TempFolder folder;
    platform::LogCapture log;
    std::unique_ptr<platform::Engine> engine;
    std::vector<platform::ScopedConnection> connections;
    LocalStoreExtension* store = nullptr;
    ExposedBackend* backend = nullptr;
    int initialized = 0;
    std::vector<std::string> failures;
};

TEST_F(LocalBackendManagerTest, TwoObjectsShareTheFileAndARestartRestoresEitherInEveryFormat) {
    for (SerializationFormat format :
         {SerializationFormat::Binary, SerializationFormat::JSON, SerializationFormat::Nodes}) {
        const std::string name(ObjectSerializer::FormatName(format));
        // Each format begins without a file, because bytes left by the previous format would make
        // initialisation fail.
        std::filesystem::remove(DatabasePath());
        Start(format);
        ASSERT_EQ(initialized, 1) << name;

        Progress progress;
        // All the values differ from the defaults, so a load that changes nothing cannot pass.
        progress.level = 7;
        progress.speed = 2.5f;
        progress.cards = {"a", "b"};
        Settings settings;
        settings.SetReference("Settings/Main");
        settings.music = false;
        Calls calls;
        progress.Save(calls.Complete(), calls.Fail());
        settings.Save(calls.Complete(), calls.Fail());
        // No frame runs between the saves and this check: the callbacks must have been called by
        // the time Save returns.
        EXPECT_EQ(calls.completed, 2) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Info, DatabasePath())) << name;

        // The restart: the file stays, and fresh objects have to get their values from it.
        Start(format);
        ASSERT_EQ(initialized, 1) << name;
        Progress restored;
        Settings restoredSettings;
        restoredSettings.SetReference("Settings/Main");
        restored.Load(calls.Complete(), calls.Fail());
        restoredSettings.Load(calls.Complete(), calls.Fail());
        // The two saves counted earlier plus these two loads make four.
        EXPECT_EQ(calls.completed, 4) << name;
        EXPECT_TRUE(calls.failures.empty()) << name;
        EXPECT_EQ(restored.level, 7) << name;
        EXPECT_EQ(restored.speed, 2.5f) << name;
        EXPECT_EQ(restored.cards, (std::vector<std::string>{"a", "b"})) << name;
        EXPECT_FALSE(restoredSettings.music) << name;
    }
}

TEST_F(LocalBackendManagerTest, TheFormatsAreWhatTheFileHolds) {
    Start(SerializationFormat::JSON);
    Progress progress;
    progress.Save();
    // Text formats show the defaults as written: the float is "1.0" here but plain "1" in the node
    // format below.
    EXPECT_EQ(Database(), R"({"Progress":{"level":1,"speed":1.0,"cards":[]}})");

    std::filesystem::remove(DatabasePath());
    Start(SerializationFormat::Nodes);
    // The same object now saves through a new engine's backend, so it must not stay tied to the
    // one it used before.
    progress.Save();
    EXPECT_EQ(Database(),
              "StartOfNode\t\"\"\n"
              "StartOfNode\t\"Progress\"\n"
              "Integer\t\"level\"\t1\n"
              "FloatingPoint\t\"speed\"\t1\n"
              "StartOfArray\t\"cards\"\n"
              "EndOfArray\n"
              "EndOfNode\n"
              "EndOfNode\n");
}

TEST_F(LocalBackendManagerTest, TheDatabaseKeepsASnapshotNotTheObject) {
    Start();
    Progress progress;
    progress.level = 3;
    progress.Save();
    progress.level = 9;  // not saved

    // Has the same declared key, so it loads the copy taken at Save, with level 3 rather than 9.
    Progress other;
    Calls calls;
    other.Load(calls.Complete(), calls.Fail());
    EXPECT_EQ(other.level, 3);
    EXPECT_EQ(backend->GetLocalDatabase().at("Progress")["level"], 3);
}

TEST_F(LocalBackendManagerTest, ADamagedDatabaseFailsInitialisationAndIsNeverWrittenOver) {
    struct Case {
        SerializationFormat format;
        std::string bytes;
    };
    // The rows cover bytes of another format, text that is cut short, and valid JSON of the wrong
    // shape: the top level must be an object, and so must each entry. The last row gives its
    // length because a plain literal would end at the NUL.
    const Case cases[] = {
        {SerializationFormat::Binary, "not a database"},
        {SerializationFormat::Binary, R"({"Progress":{"level":1}})"},  // JSON read as binary
        {SerializationFormat::JSON, R"({"Progress":{"level":1})"},     // cut short
        {SerializationFormat::JSON, "[]"},
        {SerializationFormat::JSON, R"({"Progress":5})"},
        {SerializationFormat::JSON, ""},
        {SerializationFormat::Nodes, "StartOfNode\t\"\"\nStartOfNode\t\"Progress\"\n"},
        {SerializationFormat::Nodes, std::string("\0\xff\x01", 3)},
    };
    for (const Case& c : cases) {
        log.Clear();
        // The file has to be in place before Start, which is when it is read and refused.
        WriteDatabase(c.bytes);
        Start(c.format);
        const std::string name(ObjectSerializer::FormatName(c.format));
        EXPECT_EQ(initialized, 0) << name << " " << c.bytes;
        ASSERT_EQ(failures.size(), 1u) << name << " " << c.bytes;
        EXPECT_NE(failures[0].find("cannot read the database " + DatabasePath()), std::string::npos)
            << failures[0];
        EXPECT_NE(failures[0].find("left untouched"), std::string::npos) << failures[0];

        // After the failed initialisation both calls must report a failure, hence two failures and
        // no completion. A save that went through would replace the only copy of the data.
        Progress progress;
        Calls calls;
        progress.Save(calls.Complete(), calls.Fail());
        progress.Load(calls.Complete(), calls.Fail());
        store->Flush();
        EXPECT_EQ(calls.completed, 0) << name;
        EXPECT_EQ(calls.failures.size(), 2u) << name;
        // Compares the bytes after a flush, so a queued write would show up too.
        EXPECT_EQ(Database(), c.bytes) << name;
    }
}

TEST_F(LocalBackendManagerTest, ASaveTheStoreCannotWriteIsReportedAsAFailure) {
    Start();
    ASSERT_EQ(initialized, 1);
    // The store writes a temporary file first; a folder in its place makes the write fail.
    std::filesystem::create_directory(DatabasePath() + ".tmp");
    Progress progress;
    Calls calls;
    // The failure arrives through the callback within the call, and no exception leaves Save.
    progress.Save(calls.Complete(), calls.Fail());
    EXPECT_EQ(calls.completed, 0);
    ASSERT_EQ(calls.failures.size(), 1u);
    EXPECT_NE(calls.failures[0].find("cannot save Progress"), std::string::npos)
        << calls.failures[0];
}

TEST_F(LocalBackendManagerTest, ASaveBeforeInitialisationKeepsWhatTheFileHeld) {
    Start();
    Progress progress;
    progress.level = 5;
    progress.Save();

    Start(SerializationFormat::Binary, 0);  // registered, not yet initialised
    Settings settings;
    settings.SetReference("Settings");
    // This save comes before the file has been read. Writing only what is in memory would drop
    // Progress, so the early entry has to be merged with the stored ones.
    settings.Save();
    engine->RunFrames(5);
    EXPECT_EQ(initialized, 1);
    // Progress from the file and Settings from the early save.
    EXPECT_EQ(backend->GetLocalDatabase().size(), 2u);

    // Another restart checks the disk as well: level 5 must still be in the file, not just in
    // memory.
    Start();
    Progress restored;
    restored.Load();
    EXPECT_EQ(restored.level, 5);
}

TEST_F(LocalBackendManagerTest, LoadingAReferenceNeverSavedReportsItAndLeavesTheObject) {
    Start();
    Progress progress;
    // Differs from the default of 1, so the last check catches a reset as well as an overwrite.
    progress.level = 4;
    Calls calls;
    progress.Load(calls.Complete(), calls.Fail());
    EXPECT_EQ(calls.completed, 0);
    ASSERT_EQ(calls.failures.size(), 1u);
    EXPECT_EQ(calls.failures[0], "LocalBackendManager: nothing saved under Progress");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nothing saved under Progress"));
    EXPECT_EQ(progress.level, 4);
}

TEST_F(LocalBackendManagerTest, WithoutAKeyOrABackendNothingHappensButAWarning) {
    Start();
    Settings settings;  // no reference, no declared key
    Calls calls;
    settings.Save(calls.Complete(), calls.Fail());
    settings.Load(calls.Complete(), calls.Fail());
    // One warning for the save and one for the load. Neither callback is called, which the later
    // count of one confirms.
    EXPECT_EQ(log.Count("No reference path set for remote data Settings"), 2);

    // The key is the class's own: a derived class does not inherit it.
    LaterProgress later;
    later.Save(calls.Complete(), calls.Fail());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "No reference path set for remote data LaterProgress"));
    later.SetReference("Later");
    later.finished = true;
    // Once a reference is set the same object saves normally; this is the single completion in the
    // whole test.
    later.Save(calls.Complete(), calls.Fail());
    EXPECT_EQ(calls.completed, 1);

    Start(SerializationFormat::Binary, 5, false);
    Progress progress;
    progress.Save(calls.Complete(), calls.Fail());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Progress:AbstractRemoteData needs backend manager extension added."));
    // Still one: without a backend the save ends in a warning and calls neither callback.
    EXPECT_EQ(calls.completed, 1);
    EXPECT_TRUE(calls.failures.empty());
}

TEST_F(LocalBackendManagerTest, TheIdentifierIsTheDevicesAndStaysFromRunToRun) {
    Start();
    const std::string id = backend->identifier;
    EXPECT_TRUE(DeviceId::IsValid(id)) << id;
    // The password is derived from the identifier alone. An MD5 digest is 16 bytes, two hex digits
    // each, hence 32 characters.
    EXPECT_EQ(backend->_password, HashUtil::GenerateHashString(HashAlgorithm::MD5, id));
    EXPECT_EQ(backend->_password.size(), 32u);
    // The capture has been running since the fixture was made, so this covers start-up messages
    // too.
    EXPECT_FALSE(log.Contains(backend->_password));

    Start();
    EXPECT_EQ(backend->identifier, id);
}

}  // namespace
}  // namespace game
