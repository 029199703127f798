PersistantData = {
    Squadrons = {
        {type = "Drk_Mothership", name = "Flagship"},
        {type = "Drk_Carrier"},
        {type = "Drk_Collector", number = 5},
        {type = "Drk_Fighter", number = 2},
        {type = "Drk_Scout"},
    },
}
