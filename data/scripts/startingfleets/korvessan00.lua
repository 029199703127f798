PersistantData = {
    Squadrons = {
        {type = "Kor_Mothership", name = "Flagship"},
        {type = "Kor_Carrier"},
        {type = "Kor_Collector", number = 5},
        {type = "Kor_Fighter", number = 2},
        {type = "Kor_Scout"},
    },
}
