// The car a level test drives: slot 3 as the design scene leaves it, painted over most of the
// board (its bounds), its document with both tyres and no stickers; the help overlay already
// seen this run.
#pragma once

#include <gtest/gtest.h>

#include "Classes/shell/Globals.h"
#include "Classes/storage/CarDocument.h"
#include "Classes/storage/CarSlots.h"
#include "engine/data/KeyValueStore.h"

inline void DesignTestCar() {
    for (int k = 0; k < 20; ++k) engine::KeyValueStore::shared().setInt(Stack_Key(k), -1);
    Set_Current_Car(3);
    Help_On = true;
    rect_car_orgnl[0] = 160, rect_car_orgnl[1] = 860, rect_car_orgnl[2] = 190, rect_car_orgnl[3] = 609;
    rect_car[0] = 700, rect_car[1] = 419;
    CarDocument doc;
    doc.makeXML(xml_filename + ".xml");
    doc.Add_Tyre("Ph1_Tyre_Move_3.png", "0.000000", "179.000000", "1.000000", "1.250000");
    doc.Add_Tyre("Ph1_Tyre_Move_3.png", "0.000000", "179.000000", "1.000000", "1.250000");
    ASSERT_TRUE(doc.closeXML(xml_filename + ".xml"));
}
