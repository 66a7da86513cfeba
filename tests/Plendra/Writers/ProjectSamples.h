/*
 * Inserts store objects into the manager's context, fills in default values and ties each to its
 * parent, so parents must be made before their children. A running clock dates the areas, scenes,
 * layers and groups, which makes the order of calls their order by date unless a test changes it.
 * Nothing is saved here and projects are not put in the manager's list; both are left to the
 * caller. A ready-made sample built from the same methods serves tests that write a project and
 * read it back.
 */
#pragma once

#include <string>
#include <vector>

#include "Store/ProjectManager.h"

namespace WritersTest {

using namespace Plendra;

// Builds store objects the way the app's screens leave them.
struct ProjectBuilder {
    ProjectManager& pm;
    // Goes up by one for each dated object. A new builder starts at 1000 again, so two builders on
    // one store give out the same dates.
    double clock = 1000;

    ObjectContext& context() { return pm.context(); }
    TessaroProject* project(const std::string& name) {
        auto* p = context().insert<TessaroProject>();
        p->setName(name);
        return p;
    }
    TessaroArea* area(TessaroProject* p, const char* name, int64_t color) {
        auto* a = context().insert<TessaroArea>();
        // A null name leaves the area without one, which is not the same as an empty name.
        if (name) a->setName(std::string(name));
        a->setColor(color);
        a->setDateCreated(clock++);
        p->addAreasObject(a);
        return a;
    }
    TessaroFixture* fixture(TessaroArea* a, const std::string& name, const std::string& type,
                            int16_t shape, int16_t rows, int16_t columns, float x = 0,
                            float y = 0) {
        auto* f = context().insert<TessaroFixture>();
        f->setName(name);
        f->setType(type);
        f->setShape(shape);
        f->setRows(rows);
        f->setColumns(columns);
        f->setSize(2);
        f->setArrangement(1);
        f->setUniverse(1);
        // Counted before the fixture joins the area, so the first gets address 10, the second 11
        // and so on, starting over in each area.
        f->setAddress(int16_t(10 + a->fixtures().size()));
        f->setXPosition(x);
        f->setYPosition(y);
        a->addFixturesObject(f);
        return f;
    }
    TessaroScene* scene(TessaroArea* a, const std::string& name) {
        auto* s = context().insert<TessaroScene>();
        s->setName(name);
        s->setDateCreated(clock++);
        s->setLoop(2);
        s->setPort(7);
        s->setWriteToStandAlone(true);
        a->addScenesObject(s);
        return s;
    }
    TessaroLayer* layer(TessaroArea* a, TessaroScene* s, int16_t type, int16_t position) {
        auto* l = context().insert<TessaroLayer>();
        l->setType(type);
        l->setPosition(position);
        l->setDateCreated(clock++);
        l->setSpeedPercent(100);
        // A layer hangs from both its area and its scene, and tests reach it through either. The
        // two given should belong together.
        a->addLayersObject(l);
        s->addLayersObject(l);
        return l;
    }
    // Cells first..first+count-1 of the fixture in the layer.
    void cells(TessaroLayer* l, TessaroFixture* f, int16_t first, int16_t count) {
        // The caller chooses the starting number, and nothing here looks at cells already laid.
        // Fixtures that follow each other need starts that add up: after 1 cell from 0, the next
        // fixture starts at 1.
        for (int16_t k = 0; k < count; ++k) {
            auto* p = context().insert<TessaroFixturePosition>();
            p->setFixturePosition(int16_t(first + k));
            f->addFixturePositionObject(p);
            l->addFixturePositionsObject(p);
        }
        // The fixture is linked to the layer once, after its cells, even when the count is 0.
        l->addFixtureObject(f);
    }
    TessaroColorMix* color(TessaroLayer* l, double position, double red) {
        auto* m = context().insert<TessaroColorMix>();
        // The position decides the place among the steps, not the order of calls, so a test can
        // add steps out of order on purpose.
        m->setPosition(position);
        m->setRed(red);
        m->setGreen(10.5);
        m->setDimmer(255);
        l->addColorMixesObject(m);
        return m;
    }
    TessaroGroup* group(TessaroArea* a, const std::string& name,
                        const std::vector<TessaroFixture*>& members) {
        auto* g = context().insert<TessaroGroup>();
        g->setName(name);
        g->setDateCreated(clock++);
        a->addAreaGroupsObject(g);
        int16_t place = 0;
        for (auto* f : members) {
            auto* p = context().insert<TessaroGroupPosition>();
            p->setFixture(f);
            p->setGroup(g);
            // Places start at 1 and follow the list given: {b, c, a} puts b at 1, c at 2 and a at
            // 3, whatever order the fixtures were made in.
            p->setPosition(++place);
        }
        return g;
    }
    TessaroCalendarTrigger* trigger(TessaroScene* s, int64_t time) {
        auto* t = context().insert<TessaroCalendarTrigger>();
        t->setTriggerTime(time);
        t->setTriggerTimeType(1);
        t->setDayType(3);
        s->addCalendarTriggersObject(t);
        return t;
    }

    // A project that survives a write and a read unchanged: areas coloured by
    // their place, cells numbered from 0 in fixture order, whole values.
    TessaroProject* roundTripProject() {
        auto* p = project("Round");
        auto* a0 = area(p, "Stage", 0);
        auto* a1 = area(p, nullptr, 1);
        area(p, "Empty", 2);
        auto* rgb = fixture(a0, "rgb & <co>", "RGB", 1, 1, 1, 100, 42.5f);
        // 1e-5 here and 0.1 below have no exact binary form, so the text must carry enough digits
        // to lead back to the same float.
        auto* bar = fixture(a0, "bar", "RGBW", 4, 1, 8, -3.25f, 1e-5f);
        auto* matrix = fixture(a1, "matrix", "RGBCt", 3, 3, 4, 0.1f, 7);
        auto* square = fixture(a1, "square", "RGB", 5, 1, 1);
        // Lists the fixtures against their order in the area, so the group's order has to come
        // from the group itself.
        group(a0, "front", {bar, rgb});
        group(a1, "", {matrix});
        auto* s1 = scene(a0, "one");
        auto* s2 = scene(a0, "two");
        s2->setJumpToScene(s1);
        auto* t = trigger(s1, 72000);
        t->setStartMonth(0);
        t->setStartDayOfMonth(4);
        t->setRepeatingTimeInterval(60);
        t->setRepeatingStopTime(0);
        trigger(s1, 5);
        auto* top = layer(a0, s1, 2, 3);
        top->setSize(4);
        top->setFeather(-7);
        top->setName(std::string("chase"));
        top->setStartTime(150);
        top->setFadeIn(50);
        top->setDuration(2500);
        // A tenth of the duration after the start, as the reader works it out: 150 + 250 = 400.
        top->setEndTime(150 + 250);
        cells(top, rgb, 0, 1);
        // Follows on from the one cell of the fixture before it: 1 x 8 cells take numbers 1 to 8.
        // The steps below are added with position 1 before position 0.
        cells(top, bar, 1, 8);
        color(top, 1, 254);
        color(top, 0, 3);
        // The positions 3, 2, 1 of this scene's layers count down in the order they are made,
        // which is how the reader numbers the layers of a document.
        layer(a0, s1, 14, 2);
        auto* low = layer(a0, s1, 8, 1);
        low->setGoOutside(1);
        auto* s3 = scene(a1, "three");
        auto* m = layer(a1, s3, 0, 1);
        cells(m, matrix, 0, 12);
        // The matrix has 3 x 4 = 12 cells, numbers 0 to 11, so the square one takes 12.
        cells(m, square, 12, 1);
        return p;
    }
};

}  // namespace WritersTest
