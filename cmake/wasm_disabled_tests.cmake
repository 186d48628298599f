# Unit tests that need what a wasm program under Node.js lacks: a second process of its own (fork), or
# file times set by hand. They are listed as disabled in the wasm build, and run in every native one.
foreach(name
    StoreFileTest.KillMidFrameLeavesTheLastWholeFrame
    StoreFileTest.ADiskThatCannotBeWrittenNeverSetsAGoodSaveAside
    StoreFileTest.AFullDiskForRealLeavesTheSaveAsItWas
    StoreFileTest.AChangeCutShortInTheJournalIsRolledBackNotSetAside
    StoreFileTest.DamageInTheWalIsReportedOnceAndKeptInACopy
    StoreFileTest.AHeaderWrittenByHalfIsNoDamageWhereNothingIsLost
    PictureDiskTest.OverItsCapTheFilesUnusedLongestGoFirst)
  set_tests_properties(${name} PROPERTIES DISABLED TRUE)
endforeach()
