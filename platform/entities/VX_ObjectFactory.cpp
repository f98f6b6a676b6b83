/*
 * Turns a type code into a new default object, and frees the members of a container that is being
 * discarded. The two halves serve the same ownership rule: what the factory returns belongs to the
 * caller, who also has to see to a container's members while no pool holds them.
 */
#include "VX_ObjectFactory.h"

#include "VX_ArcText.h"
#include "VX_Barcode.h"
#include "VX_Combine.h"
#include "VX_Delay.h"
#include "VX_Dib.h"
#include "VX_DxfFile.h"
#include "VX_Fill.h"
#include "VX_Group.h"
#include "VX_Input.h"
#include "VX_Output.h"
#include "VX_PltFile.h"
#include "VX_RRotate.h"
#include "VX_SplitShape.h"
#include "VX_Text.h"
#include "VX_XYRotate.h"
#include "VX_ZRotate.h"

VX_Entity* VX_CreateObjectEntity(int type)
{
    switch (type) {
    case EntityType::Text:
        return new VX_Text;
    case EntityType::ArcText:
        return new VX_ArcText;
    case EntityType::Barcode:
        return new VX_Barcode;
    case EntityType::Bitmap:
        return new VX_Dib;
    case EntityType::Delay:
        return new VX_Delay;
    case EntityType::Input:
        return new VX_Input;
    case EntityType::Output:
        return new VX_Output;
    case EntityType::RAxis:
        return new VX_RRotate;
    case EntityType::XYLinkage:
        return new VX_XYRotate;
    case EntityType::ZAxis:
        return new VX_ZRotate;
    case EntityType::Group:
        return new VX_Group;
    case EntityType::Combine:
        return new VX_Combine;
    case EntityType::Fill:
        return new VX_Fill;
    case EntityType::DxfFile:
        return new VX_DxfFile;
    case EntityType::PltFile:
        return new VX_PltFile;
    case EntityType::SplitShape:
        return new VX_SplitShape;
    // Codes not listed, such as Line and MultiLine, give null and no exception, so a caller has to
    // test the result before using it.
    default:
        return nullptr;
    }
}

void VX_FreeContainerItems(VX_Entity* entity)
{
    // The cast is unchecked: it relies on IsContainer being true only for classes derived from
    // VX_ContainerEntity. The container itself is not deleted here and remains the caller's to
    // delete.
    if (entity && entity->IsContainer())
        static_cast<VX_ContainerEntity*>(entity)->FreeItems();
}
